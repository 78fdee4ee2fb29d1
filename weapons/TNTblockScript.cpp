/*
 * Runs the blast in order: the effect, then voxel removal and push for each collider, then damage
 * over the same list, and last the block's own destruction.
 */
#include "weapons/TNTblockScript.h"

#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "weapons/BlastSupport.h"

void TNTblockScript::Boom() {
    engine::SceneObject& self = Owner();
    if (self.IsBeingDestroyed()) return;
    const engine::Vector3 centre = GetTransform().Position();
    if (engine::SceneObject* effect = explosion.Get()) {
        engine::SceneObject* copy = engine::Instantiate(*effect, centre, engine::Quaternion::identity);
        copy->transform.SetLocalScale({10, 10, 10});
    }
    const auto inRange = weapons::CollidersAround(centre, radius);
    for (const auto& ref : inRange) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        weapons::ShardelRemovalFor(*c, centre, force, overrideMax);
        // The voxel removal can take the collider away, so the reference is tested again before c
        // is used for the push.
        if (!ref) continue;
        weapons::PushAway(*c, self, centre, force);
        if (auto* voxels = c->GetComponentInParent<Quarrix::DynamicVoxelObj>()) voxels->AddDestruction_Sphere(centre, force);
    }
    weapons::DirectBlastDamage(inRange, &self, _explosion_force, _damage);
    engine::Destroy(&self);
}
