#pragma once
// A map button of the menu: shows the map's "new" badge until the map has been chosen once, and chooses its map
// on the selected-map panel.
// Threading: main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Sprite;
}

/// One per map button.
class MapButtonScript : public engine::Behaviour<MapButtonScript> {
public:
    /// Suffix of the preference key (after `_map_name`) that records the map was chosen once.
    static constexpr const char* kSeenKeySuffix = "MapButton";

    std::shared_ptr<engine::Sprite> _map_icon;          ///< picture of the map
    std::string _map_name;                              ///< display name; also the stem of the badge key
    std::string _scene_name;                            ///< the map's scene
    bool isItRewardedMap = false;                       ///< the start button shows its reward overlay
    engine::Ref<engine::SceneObject> SelectedMapPanel;  ///< carries the SelectedMapPanelScript
    engine::Ref<engine::SceneObject> button_glow_frame; ///< selection frame of this button
    engine::Ref<engine::SceneObject> new_icon;          ///< the "new" badge
    bool isItNewMap = false;                            ///< the map may show the "new" badge
    engine::Vector2 selected_map_icon_position;         ///< local position of the picture on the panel
    engine::Vector3 selected_map_icon_scale = engine::Vector3::one;  ///< local scale of that picture

    /// Shows the badge while the map is new and was never chosen.
    void Awake() override;
    /// Puts this map on the selected-map panel, sets the start button's reward overlay and hides the badge
    /// for good.
    void SelectNewMap();

    /// The preference key of the badge: `_map_name` + "MapButton".
    std::string SeenKey() const { return _map_name + kSeenKeySuffix; }
};
