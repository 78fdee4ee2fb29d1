#pragma once
// General removal settings of a voxel object (scene data, shared by reference).

namespace Shardel {

/// How hits turn into removals.
struct DestructionGeneralSettings {
    float minCollisionMag = 0.35f;   ///< a removal starts only when its strength is above this
    float collisionStrength = 30;    ///< voxels to remove = floor(strength * collisionStrength)
    float collisionForce = 0.1f;     ///< impulse given to fragments and removed cubes, times the hit normal
    bool physicsOnCollision = false; ///< the first removal gives the whole object a rigid body
    float maxVoxelDistance = 10;     ///< largest distance of a removable voxel from the hit, voxel units
};

}  // namespace Shardel
