#pragma once
// The block builder. This holds what the registry and the HUD read and clear: the occupied grid cells and
// the changed flag; placing and deleting blocks grow here.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

/// The block builder tool ("builder_mode_weapon").
class BuilderWeaponScript : public engine::Behaviour<BuilderWeaponScript> {
public:
    std::vector<engine::Vector3> spawned_cubes_coordiates;  ///< grid cells holding a block
    bool is_smth_was_changed = false;  ///< blocks were placed or removed since the build mode opened
};
