/*
 * Resolves a projectile's trigger contacts into one blast or a continued flight. Touch returns
 * early while no voxel is in reach, and the flag it sets lets later exits ask again. A confirmed
 * hit applies the voxel removal or the Explosive together with the volume's Boom, then destroys
 * the projectile.
 */
#include "weapons/BulletBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/quarrix/Explosive.h"
#include "voxel/shardel/VoxelObject.h"
#include "weapons/BlastSupport.h"
#include "weapons/BombSphereScript.h"

void BulletBehaviour::OnTriggerEnter(engine::Collider& other) { Touch(other); }

void BulletBehaviour::OnTriggerExit(engine::Collider& other) {
    if (_noVoxelOnFirstContact) Touch(other);
}

void BulletBehaviour::Touch(engine::Collider& other) {
    // Several contacts can arrive in one step; the mark set by Destroy makes the later ones do
    // nothing.
    if (Owner().IsBeingDestroyed()) return;
    const engine::Vector3 p = GetTransform().Position();
    const weapons::VoxelTargets targets = weapons::FindVoxelTargets(other);
    if (Shardel::VoxelObject* v = targets.shardel) {
        const engine::Vector3 normal = GetTransform().Forward();
        if (!v->VoxelInArea(kHitStrength, p, normal, -1)) {
            _noVoxelOnFirstContact = true;
            engine::Log::Info("0 voxels detected!");
            return;
        }
        // Takes the same four arguments as the test above, so the removal works on the area just
        // found to hold voxels.
        v->ComputeCollision(kHitStrength, p, normal, -1);
        if (BombSphereScript* volume = bombsphereScript.Get()) volume->Boom();
        engine::Destroy(&Owner());
        return;
    }
    if (Quarrix::DynamicVoxelObj* d = targets.quarrix; d && !d->CheckIsVoxelsInArea(p, p, kQuarrixTestRadius)) {
        _noVoxelOnFirstContact = true;
        return;
    }
    if (BombSphereScript* volume = bombsphereScript.Get()) {
        volume->Boom();
        if (auto* explosive = volume->GetComponent<Quarrix::Explosive>()) explosive->Explode();
    }
    engine::Destroy(&Owner());
}
