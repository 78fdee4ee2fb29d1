#pragma once
// A plain projectile. When its trigger volume enters a collider it decides whether a voxel object was really
// hit:
//   - a Shardel VoxelObject (on the collider's object or an ancestor, else among its descendants): when a voxel
//     lies in reach (VoxelInArea with strength 0.7), ComputeCollision with the same arguments, then the volume's
//     Boom; with none in reach the projectile flies on and asks again each time it leaves a collider;
//   - otherwise (a Quarrix DynamicVoxelObj, whose test always answers yes, or no voxel object at all): Boom,
//     then the volume's Quarrix Explosive, if it has one.
// After a blast the projectile is destroyed; it blows up once, even when it touches several colliders in the
// step it hits. Untouched, it disappears 2 s after it starts (ObjectDestruction).
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "voxel/shardel/ObjectDestruction.h"

class BombSphereScript;

/// On plain projectiles, beside their damage volume.
class BulletBehaviour : public engine::Behaviour<BulletBehaviour, Shardel::ObjectDestruction> {
public:
    /// Strength of every projectile hit on a voxel object.
    static constexpr float kHitStrength = 0.7f;
    /// Radius of the hit test on a Quarrix object, cells.
    static constexpr float kQuarrixTestRadius = 2;

    engine::Ref<BombSphereScript> bombsphereScript;  ///< the projectile's damage volume
    bool _noVoxelOnFirstContact = false;             ///< a voxel contact found nothing in reach

    BulletBehaviour() { time_until_destroy = 2; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Touch(engine::Collider& other);
};
