#pragma once
// Turns the physical contacts of its object into removals on voxel objects. Usually on a voxel object's mesh
// child (added when the object has addVoxelCollider), also placed on objects of other subsystems. It has no state
// beyond its two fields: other code sets collisionScale to 0 to make it harmless, or removes it.
//
// When its object starts touching another collider, the voxel object above the other object (on it or an
// ancestor), else the one below it (on it or a descendant), gets OnVoxelCollision with the first contact's point
// and normal and a strength of the relative speed times collisionScale. A vehicle block (own tag "car_block")
// hitting a "small building" or a "block" hits both voxel objects with force 15 instead; one hit by a kinematic
// "grabbable" object that has no voxel object hits its own voxel object with force 5. With onlyDetectRb only
// contacts with objects that have a rigid body count, and only the plain rule applies. Every contact forwarded
// to a voxel object above the other object writes the line "<path> <own name> <contact> <collisionScale>".
// Threading: main thread only (physics messages).

#include "engine/core/Component.h"

namespace Shardel {

/// Forwards contacts to voxel objects as removals.
class VoxelCollider : public engine::Behaviour<VoxelCollider> {
public:
    float collisionScale = 1;   ///< multiplies the strength of every removal this collider causes (0: none start)
    bool onlyDetectRb = false;  ///< react only to contacts with objects that have a rigid body

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace Shardel
