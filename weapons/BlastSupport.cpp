/*
 * Finds what a contact or blast reaches and applies voxel removal, damage or push to it, as
 * separate steps that callers combine. The area steps start from CollidersAround and resolve each
 * Ref just before use, so a loop can go on after one entry has destroyed a later one. Nothing is
 * kept between calls, so the order of the steps and the removal of the exploding object are up to
 * the caller.
 */
#include "weapons/BlastSupport.h"

#include "creatures/MobBasicBehavior.h"
#include "creatures/NextbotScript.h"
#include "creatures/PartOfBodyScript.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/shardel/VoxelObject.h"
#include "world/player/PlayerManager.h"
#include "world/vehicles/VehicleHealthManager.h"

using engine::Collider;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace weapons {

namespace {
template <class T>
T* InParentsElseChildren(const SceneObject& object) {
    if (T* found = object.GetComponentInParent<T>()) return found;
    return object.GetComponentInChildren<T>();
}
}  // namespace

VoxelTargets FindVoxelTargets(const Collider& collider) {
    const SceneObject& object = collider.Owner();
    // The two searches are independent, so both pointers can be set; a caller that tests one first
    // gives it precedence.
    return {InParentsElseChildren<Shardel::VoxelObject>(object), InParentsElseChildren<Quarrix::DynamicVoxelObj>(object)};
}

std::vector<Ref<Collider>> CollidersAround(const Vector3& centre, float radius) {
    std::vector<Ref<Collider>> out;
    for (Collider* c : engine::Physics::OverlapSphere(centre, radius)) out.emplace_back(c);
    return out;
}

void ShardelRemovalFor(Collider& collider, const Vector3& centre, float strength, float overrideMax) {
    auto* voxels = collider.GetComponentInParent<Shardel::VoxelObject>();
    if (!voxels) return;
    // The direction runs to the collider's transform position, not to its nearest surface point.
    const Vector3 normal = (collider.GetTransform().Position() - centre).Normalized();
    voxels->AddDestruction(strength, centre, normal, overrideMax);
}

void ShardelRemovalAround(const Vector3& centre, float radius, float strength, float overrideMax) {
    for (const Ref<Collider>& ref : CollidersAround(centre, radius))
        if (Collider* c = ref.Get()) ShardelRemovalFor(*c, centre, strength, overrideMax);
}

void DirectBlastDamage(const std::vector<Ref<Collider>>& colliders, SceneObject* source, float explosionForce,
                       float damage) {
    for (const Ref<Collider>& ref : colliders) {
        Collider* c = ref.Get();
        if (!c) continue;
        SceneObject& target = c->Owner();
        if (auto* part = target.GetComponent<PartOfBodyScript>()) {
            part->ObjectTouchedByBullet(source, explosionForce, damage);
        } else if (target.GetComponent<NextbotScript>()) {
            // The marker alone ends the chain: a marked object without MobBasicBehavior loses
            // nothing and is not tried as player or vehicle.
            if (auto* mob = target.GetComponent<MobBasicBehavior>()) mob->_health -= damage;
        } else if (auto* player = target.GetComponent<PlayerManager>()) {
            player->_health -= damage;
        } else if (auto* vehicle = target.GetComponent<VehicleHealthManager>()) {
            vehicle->VehicleHitted(damage);
        }
    }
}

void PushAway(Collider& collider, const SceneObject& self, const Vector3& centre, float force) {
    auto* body = collider.GetComponentInParent<engine::Rigidbody>();
    // The test compares the root, so colliders on children of `self` are skipped too, provided
    // `self` is itself a root.
    if (!body || &collider.GetTransform().Root().Owner() == &self) return;
    const Vector3 offset = collider.GetTransform().Position() - centre;
    const float distance = offset.Magnitude();
    if (distance < kNoDirection) return;
    // Unit direction times force / distance: force 10 gives an impulse of 5 at 2 m and 20 at 0.5
    // m. The check above keeps both divisions away from zero.
    body->AddForce(offset / distance * (force / distance), engine::ForceMode::Impulse);
}

// `fn` is taken by value so that the coroutine holds its own copy across the wait; a reference to
// the caller's lambda would dangle.
engine::Routine CallAfter(float seconds, std::function<void()> fn) {
    co_await engine::WaitForSeconds(seconds);
    fn();
}

void PlayDetached(engine::ParticleSystem* particle) {
    if (!particle) return;
    particle->Play();
    SceneObject& effect = particle->Owner();
    effect.transform.SetParent(nullptr, true);
    engine::Destroy(&effect, 2.0f);
}

}  // namespace weapons
