#pragma once
// The menu's direct start of the sandbox map, behind the loading panel.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class SandboxSceneLoad : public engine::Behaviour<SandboxSceneLoad> {
public:
    static constexpr const char* SandboxSceneKey = "Sandbox";  ///< the scene it loads
    static constexpr float kOpenSceneDelay = 0.07f;            ///< seconds before the load starts

    engine::Ref<engine::SceneObject> _loading_panel;  ///< the loading panel

    /// Shows the loading panel and calls OpenScene by name 0.07 s later.
    void LoadSelectedScene();
    /// Starts the asynchronous load of "Sandbox".
    void OpenScene();
};
