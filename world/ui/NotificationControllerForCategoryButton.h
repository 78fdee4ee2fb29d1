#pragma once
// The "new" badge of a catalogue tab: shown while one of the tab's new buttons is itself active and not yet
// seen. The buttons are listed once, when the tab is created, from the direct children of its button parent.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On each catalogue tab.
class NotificationControllerForCategoryButton : public engine::Behaviour<NotificationControllerForCategoryButton> {
public:
    std::vector<engine::Ref<engine::SceneObject>> buttons;  ///< the tab's new object buttons
    bool isNotificationOn = false;                         ///< recomputed each frame
    engine::Ref<engine::SceneObject> notification_icon;    ///< the tab's badge
    engine::Ref<engine::SceneObject> buttons_parent_obj;   ///< its direct children are the tab's buttons

    /// Lists the new buttons whose feature key (the bare object name) is not 1.
    void Awake() override;
    /// Shows the badge exactly while a listed button is active and not yet seen.
    void Update() override;
};
