#pragma once
// The block builder. This holds what the registry, the HUD and the weapon switcher use: the occupied grid
// cells, the changed flag and the press state of the fire button; placing and deleting blocks grow here.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"

/// The block builder tool ("builder_mode_weapon").
class BuilderWeaponScript : public engine::Behaviour<BuilderWeaponScript> {
public:
    std::vector<engine::Vector3> spawned_cubes_coordiates;  ///< grid cells holding a block
    bool is_smth_was_changed = false;  ///< blocks were placed or removed since the build mode opened
    float time_between_down_up = 0;    ///< game time of the last press, seconds
    bool isButtonPressed = false;      ///< the fire button is held
    bool isBlockSpawned = false;       ///< this press has placed its block

    /// The press of the fire button.
    void ButtonDown() {
        time_between_down_up = static_cast<float>(engine::Time::GameTime());
        isButtonPressed = true;
        isBlockSpawned = false;
    }
    /// The release of the fire button.
    void ButtonUp() { isButtonPressed = false; }
};
