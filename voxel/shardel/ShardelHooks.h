#pragma once
// Services the voxel objects use that other modules provide: the sound manager and the two contact components
// a voxel object may add to its mesh child. Each hook may be empty; an empty hook means the
// service is not there (no sound manager in the scene, say).
// Threading: main thread only.

#include <functional>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

namespace Shardel {

class VoxelObject;

/// Process-wide service hooks of the voxel objects.
struct ShardelHooks {
    /// True when the scene has a sound manager (removals then play their clips).
    std::function<bool()> soundManagerPresent;
    /// Plays a sound by name: (name, auth, ignoreExisting, position, pitchRandomize, volumeScale).
    std::function<void(const std::string&, const std::string&, bool, engine::Vector3, bool, float)> playSound;
    /// Adds the contact forwarder to a mesh child, with its collision scale.
    std::function<void(VoxelObject&, engine::SceneObject&, float)> addVoxelCollider;
    /// Adds the line-removal contact component of an arena giant's body part (radius 3, line type).
    std::function<void(VoxelObject&, engine::SceneObject&)> addBigMobVoxCollider;

    /// The hooks in use (the defaults until replaced).
    static ShardelHooks& Get();
    /// The game's services: the sound manager's instance and the contact forwarder (ShardelHooksDefaults.cpp).
    static ShardelHooks Defaults();
};

}  // namespace Shardel
