#pragma once
// Helpers shared by the projectiles and the blasts: which voxel objects a contact reaches, the Shardel removal
// around a blast centre, the damage pass of the self-contained explosives, the push of bodies away from a
// blast, and the blast effect left behind.
// Threading: main thread only.

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class ParticleSystem;
class SceneObject;
}
namespace Shardel {
class VoxelObject;
}
namespace Quarrix {
class DynamicVoxelObj;
}

namespace weapons {

/// The voxel objects a contact with a collider reaches.
struct VoxelTargets {
    Shardel::VoxelObject* shardel = nullptr;
    Quarrix::DynamicVoxelObj* quarrix = nullptr;
};

/// Each kind on the collider's object or an ancestor, else the first among the object's descendants.
VoxelTargets FindVoxelTargets(const engine::Collider& collider);

/// Colliders overlapping the sphere, in query order. Refs, because the removals and damage entries that follow
/// may destroy some of them.
std::vector<engine::Ref<engine::Collider>> CollidersAround(const engine::Vector3& centre, float radius);

/// The Shardel removal call for one collider: when it has a VoxelObject on its object or an ancestor,
/// VoxelObject.AddDestruction with `strength`, the centre, the unit vector from the centre toward the
/// collider's position (zero closer than 1e-5) and `overrideMax`.
void ShardelRemovalFor(engine::Collider& collider, const engine::Vector3& centre, float strength,
                       float overrideMax);
/// The removal call for every collider in `radius` of the centre: a voxel object gets one call per collider.
void ShardelRemovalAround(const engine::Vector3& centre, float radius, float strength, float overrideMax);

/// The damage pass of the barrel and the TNT block over `colliders`, first that applies per collider's object:
/// a body part gets ObjectTouchedByBullet(source, explosionForce, damage); a nextbot-marked creature loses
/// `damage` health; the player loses `damage` health directly (no guard, no sound); a vehicle gets
/// VehicleHitted(damage). A thing with several colliders in range is hit once per collider.
void DirectBlastDamage(const std::vector<engine::Ref<engine::Collider>>& colliders, engine::SceneObject* source,
                       float explosionForce, float damage);

/// Pushes the rigid body of `collider` (on its object or an ancestor) away from the centre with an impulse of
/// `force` / distance, unless the collider's root object is `self`. A collider at the centre itself has no
/// direction to be pushed in and is left alone.
void PushAway(engine::Collider& collider, const engine::SceneObject& self, const engine::Vector3& centre,
              float force);

/// Plays a blast effect, detaches it from its object so that it stays where it is, and removes it after 2 s.
void PlayDetached(engine::ParticleSystem* particle);

/// A routine that calls `fn` after `seconds` of game time: the fuse of the timed bombs. Run it on the
/// component whose `fn` it calls, so that it ends with that component.
engine::Routine CallAfter(float seconds, std::function<void()> fn);

/// Below this distance, metres, a direction counts as none (Vector3::Normalized gives zero there too).
inline constexpr float kNoDirection = 0.00001f;

}  // namespace weapons
