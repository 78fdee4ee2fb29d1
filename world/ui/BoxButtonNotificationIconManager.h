#pragma once
// The "new" badge of the HUD button that opens the catalogue: shown while one of the catalogue's new buttons has
// never had its feature used (the preference under its bare object name is still 0).
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the HUD button that opens the catalogue.
class BoxButtonNotificationIconManager : public engine::Behaviour<BoxButtonNotificationIconManager> {
public:
    engine::Ref<engine::SceneObject> object_container;         ///< carries the `ObjectsContainerScript`
    std::vector<engine::Ref<engine::SceneObject>> buttons;     ///< every new object button of the catalogue
    engine::Ref<engine::SceneObject> notification_icon;        ///< the HUD button's badge
    engine::Ref<engine::SceneObject> category_buttons_parent;  ///< the tabs' parent (not read)
    bool isNotificationOn = false;                             ///< recomputed each frame

    /// Lists the catalogue's new buttons.
    void Awake() override;
    /// Shows the badge exactly while a listed button's feature key is below 1.
    void Update() override;
};

// The feature key counts: the build-mode and erase buttons write 1, and each rewarded ad shown for a button adds
// 1. A key above 1 therefore means the feature was used too; reading only exactly 1 as used would keep the badge
// on for good after a second rewarded ad.
