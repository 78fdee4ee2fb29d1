/*
 * Changes scenes by build index for the restart and the menus, and by name for maps, which must
 * first pass IsMapScene.
 */
#include "world/ui/SceneSwitcher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "monetization/PlayTimeReporter.h"

void SceneSwitcher::Awake() { engine::Time::SetTimeScale(1); }

void SceneSwitcher::Restart() {
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveScene().BuildIndex());
}

void SceneSwitcher::Reload() { engine::SceneManager::LoadScene(kMenuBuildIndex); }

void SceneSwitcher::BackToMenu() {
    engine::SceneManager::LoadScene(kStartBuildIndex);
    if (PlayTimeReporter* reporter = play_time_reporter.Get()) reporter->MapClosed();
}

bool SceneSwitcher::LoadNeededScene(std::string_view scene_name) {
    if (!IsMapScene(scene_name)) {
        engine::Log::Warning("SceneSwitcher: '{0}' is not a map scene; not loading it", std::string(scene_name));
        return false;
    }
    (void)engine::SceneManager::LoadSceneAsync(scene_name);
    // True means the load was requested, not that it has finished.
    return true;
}

bool SceneSwitcher::IsMapScene(std::string_view scene_name) const {
    // Both tests are needed: the list keeps out built scenes that are not maps, and the index
    // keeps out listed maps that the build lacks.
    return std::ranges::find(map_scenes, scene_name) != map_scenes.end() &&
           engine::SceneManager::IndexOf(scene_name) >= 0;
}
