#pragma once
// The start scene's only behaviour: time runs, and the menu opens a moment later.
// Threading: main thread only.

#include "engine/core/Component.h"

/// In the start scene (build index 0).
class SwitchToMainScene : public engine::Behaviour<SwitchToMainScene> {
public:
    static constexpr int kMenuBuildIndex = 1;   ///< the menu scene, "Menu"
    static constexpr float kMenuDelay = 0.4f;   ///< seconds of game time before the menu loads

    /// Sets the time scale to 1 and calls LoadScene by name after kMenuDelay.
    void Awake() override;
    /// Loads the menu.
    void LoadScene();
};
