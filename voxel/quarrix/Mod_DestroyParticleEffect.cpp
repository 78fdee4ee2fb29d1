/*
 * Ties a particle copy to the tear-down of a voxel object: Start subscribes to onVoxelDestroy,
 * OnDestroy hands the token back, and the handler spawns the template at this object's place.
 */
#include "voxel/quarrix/Mod_DestroyParticleEffect.h"

#include "engine/core/Objects.h"
#include "engine/render/ParticleSystem.h"

namespace Quarrix {

void Mod_DestroyParticleEffect::Start() {
    if (VoxelObjBase* target = targetObj.Get()) *listening = target->onVoxelDestroy.Add([this] { OnVoxelDestroy(); });
}

void Mod_DestroyParticleEffect::OnDestroy() {
    if (VoxelObjBase* target = targetObj.Get(); target && *listening) target->onVoxelDestroy.Remove(*listening);
}

void Mod_DestroyParticleEffect::OnVoxelDestroy() {
    engine::SceneObject* effect = particleEffect.Get();
    if (!effect) return;
    // Spawned without a parent, so the copy is not destroyed along with this object.
    engine::SceneObject* copy =
        engine::Instantiate(*effect, GetTransform().Position(), GetTransform().Rotation(), nullptr);
    if (!copy) return;
    engine::Destroy(copy, destroyTime);
    if (!setParticleColor) return;
    // DestroyVoxObj raises the event before it clears the grid, so the palette can still be read
    // here.
    if (auto* particles = copy->GetComponentInChildren<engine::ParticleSystem>(true))
        if (VoxelObjBase* target = targetObj.Get()) particles->startColor = target->GetColorFromVoxelData();
}

}  // namespace Quarrix
