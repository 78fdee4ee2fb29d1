/*
 * Tests each trigger contact and sets off the linked bomb when the contact counts as a hit.
 * Entering always goes to Touch; leaving does so only after an earlier contact found no voxel in
 * reach, and that flag stays set from then on. A collider without a voxel object needs no test and
 * detonates the bomb directly.
 */
#include "weapons/BombScript.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/quarrix/Explosive.h"
#include "voxel/shardel/VoxelObject.h"
#include "weapons/BlastSupport.h"
#include "weapons/Demo_Bomb.h"

void BombScript::OnTriggerEnter(engine::Collider& other) { Touch(other); }

void BombScript::OnTriggerExit(engine::Collider& other) {
    if (_noVoxelOnFirstContact) Touch(other);
}

void BombScript::Touch(engine::Collider& other) {
    Shardel::Demo_Bomb* bomb = Demo_bomb_script.Get();
    // A bomb already gone off this frame (its removal is deferred) ignores the rest of the step's contacts.
    if (!bomb || bomb->Owner().IsBeingDestroyed()) return;
    const engine::Vector3 position = GetTransform().Position();
    const weapons::VoxelTargets targets = weapons::FindVoxelTargets(other);
    // A Shardel object takes precedence: when one is found, the Quarrix test is not made at all.
    if (targets.shardel) {
        if (!targets.shardel->VoxelInArea(0.7f, position, GetTransform().Forward(), -1)) {
            _noVoxelOnFirstContact = true;
            engine::Log::Info("0 voxels detected!");
            return;
        }
    } else if (targets.quarrix && !targets.quarrix->CheckIsVoxelsInArea(position, position, 2)) {
        _noVoxelOnFirstContact = true;
        return;
    }
    bomb->Explode();
    if (auto* explosive = bomb->GetComponent<Quarrix::Explosive>()) explosive->Explode();
    engine::Destroy(&bomb->Owner());
}
