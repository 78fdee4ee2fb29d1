/*
 * Puts the loading panel up first and starts the scene load from a delayed call, so the panel
 * precedes the load.
 */
#include "world/ui/SandboxSceneLoad.h"

#include "engine/core/SceneManager.h"

void SandboxSceneLoad::LoadSelectedScene() {
    if (engine::SceneObject* panel = _loading_panel.Get()) panel->SetActive(true);
    Invoke("OpenScene", kOpenSceneDelay, [this] { OpenScene(); });
}

void SandboxSceneLoad::OpenScene() { (void)engine::SceneManager::LoadSceneAsync(SandboxSceneKey); }
