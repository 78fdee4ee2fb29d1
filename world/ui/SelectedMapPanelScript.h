#pragma once
// The panel of the selected map: its picture, its name and the start of its scene behind the loading panel.
// Before any map button is chosen it shows what the scene gives it, with the map name "Big City".
// Threading: main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
class StartSceneButtonRewardManager;

class SelectedMapPanelScript : public engine::Behaviour<SelectedMapPanelScript> {
public:
    static constexpr float kOpenSceneDelay = 0.07f;  ///< seconds between showing the loading panel and loading

    engine::Ref<engine::Image> _map_icon;                         ///< shows the map picture
    engine::Ref<engine::Text> map_name_text;                      ///< shows the map name
    std::string _scene_name;                                      ///< scene to load
    engine::Ref<engine::SceneObject> _loading_panel;              ///< the loading panel
    engine::Ref<StartSceneButtonRewardManager> start_button_reward_man;  ///< the start button's reward overlay
    std::string map_name = "Big City";                            ///< the selected map's display name

    /// Shows map `name` with picture `icon` placed at (icon_position, 0) with scale `icon_scale`; `scene_name`
    /// is what the start button loads.
    void SetUPNewMap(std::shared_ptr<engine::Sprite> icon, const std::string& name, const std::string& scene_name,
                     engine::Vector2 icon_position, engine::Vector3 icon_scale);
    /// Shows (true) or hides the start button's reward overlay.
    void TurnRewardBlockPanel(bool turn);
    /// Shows the loading panel and calls OpenScene by name 0.07 s later.
    void LoadSelectedScene();
    /// Starts the asynchronous load of `_scene_name`. A scene missing from the build list is logged and the
    /// loading panel hidden again, so the menu stays usable.
    void OpenScene();
};
