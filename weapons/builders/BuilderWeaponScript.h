#pragma once
// The block builder. This holds what the registry, the HUD and the weapon switcher use: the occupied grid
// cells, the changed flag and the press state of the fire button; placing and deleting blocks grow here.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "weapons/builders/BuilderButton.h"

/// The block builder tool ("builder_mode_weapon").
class BuilderWeaponScript : public engine::Behaviour<BuilderWeaponScript>, public weapons::BuilderButton {
public:
    std::vector<engine::Vector3> spawned_cubes_coordiates;  ///< grid cells holding a block
    bool is_smth_was_changed = false;  ///< blocks were placed or removed since the build mode opened

    /// The release of the fire button.
    void ButtonUp() { isButtonPressed = false; }
};
