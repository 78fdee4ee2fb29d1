#pragma once
// The fire-button state both builders keep: a press is stamped with the game time, and a press places at most
// one block.

#include "engine/core/Time.h"

namespace weapons {

/// Mixed into the block builder and the vehicle-block builder beside their Component base.
struct BuilderButton {
    float time_between_down_up = 0;  ///< game time of the last press, seconds
    bool isButtonPressed = false;    ///< the fire button is held
    bool isBlockSpawned = false;     ///< this press has placed its block

    /// The press of the fire button.
    void ButtonDown() {
        time_between_down_up = static_cast<float>(engine::Time::GameTime());
        isButtonPressed = true;
        isBlockSpawned = false;
    }
};

}  // namespace weapons
