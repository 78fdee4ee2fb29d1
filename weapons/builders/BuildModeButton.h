#pragma once
// The HUD's block build mode button. This holds the state switch the HUD calls; its own badge and the
// creative-mode notices grow here.

#include "engine/core/Component.h"

/// On the block build mode button.
class BuildModeButton : public engine::Behaviour<BuildModeButton> {
public:
    bool isBuildModeOn = false;  ///< the button shows the mode as open

    /// Shows the mode as open or closed.
    void TurnBuildMode(bool on) { isBuildModeOn = on; }
};
