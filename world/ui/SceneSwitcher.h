#pragma once
// The map scene's way out: reload the map, open the menu directly or through the start scene, and load a map by
// name for the scene-save loader. Every map scene that holds a scene switcher starts with time running.
// Threading: main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PlayTimeReporter;

/// One per map scene.
class SceneSwitcher : public engine::Behaviour<SceneSwitcher> {
public:
    static constexpr int kStartBuildIndex = 0;  ///< the start scene, which opens the menu
    static constexpr int kMenuBuildIndex = 1;   ///< the menu, "Menu"

    engine::Ref<engine::SceneObject> LoadingScreen;       ///< not used by the operations here
    engine::Ref<PlayTimeReporter> play_time_reporter;     ///< the scene's play-time report
    std::vector<std::string> map_scenes;                  ///< names of the scenes that are maps

    /// Sets the time scale to 1 (a death may have frozen it).
    void Awake() override;

    /// Loads the active scene again by its build index.
    void Restart();
    /// Loads the menu directly.
    void Reload();
    /// Loads the start scene (which opens the menu 0.4 s later), then reports the play time; the report runs in
    /// this scene, as the load takes effect after the current frame.
    void BackToMenu();
    /// Starts an asynchronous load of the map `scene_name` and returns at once. A name that is not one of
    /// `map_scenes` in the build list (an imported save may name anything) is logged and refused: false.
    [[nodiscard]] bool LoadNeededScene(std::string_view scene_name);
    /// True when `scene_name` is one of `map_scenes` and in the build list.
    bool IsMapScene(std::string_view scene_name) const;
};
