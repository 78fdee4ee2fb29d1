#pragma once
// Removes its object `time_until_destroy` seconds of game time after the object starts, together with its first
// child when that child shows a mesh ("VoxFragMeshDestroyed" is logged). The mesh itself is only let go: a mesh
// shared with other objects (a projectile template's, say) stays intact for them, and a mesh built for this
// object alone is freed with its last holder.
// The time counts from the start; an object hidden for a while (fragments are hidden until their voxel object's
// new mesh shows them) keeps its removal time and is removed once shown again when that time has passed.
// The base of the projectile component, whose projectiles disappear the same way.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/RuntimeOnly.h"

namespace Shardel {

/// Timed removal of fragments and projectiles.
class ObjectDestruction : public engine::Behaviour<ObjectDestruction> {
public:
    float time_until_destroy = 2;  ///< seconds of game time from the object's start until its removal

    void Start() override;
    void OnEnable() override;
    /// The removal routine: waits, then removes the mesh child and the object.
    engine::Routine DestrBullet();

private:
    engine::RuntimeOnly<double> deadline;  // game time of the removal, set at the start
};

}  // namespace Shardel
