/*
 * Restores the time scale before scheduling the menu, since the delay counts game time and needs
 * it running.
 */
#include "world/ui/SwitchToMainScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

void SwitchToMainScene::Awake() {
    engine::Time::SetTimeScale(1);
    Invoke("LoadScene", kMenuDelay, [this] { LoadScene(); });
}

void SwitchToMainScene::LoadScene() { engine::SceneManager::LoadScene(kMenuBuildIndex); }
