/*
 * Classes an object once, at Start, as small or not by its active voxel count, then answers the
 * removal requests raised through onShardel: it may refuse them, and it pushes the body away from
 * the hit's start point.
 */
#include "voxel/quarrix/Mod_SmallFragment.h"

#include "engine/core/Random.h"
#include "voxel/quarrix/VoxPhysics.h"

namespace Quarrix {

void Mod_SmallFragment::Start() {
    DynamicVoxelObj* target = dyn_targetObj();
    if (!target) return;
    isSmallFragment = target->ActiveVoxelCount() < thresholdVoxelCount;
    *listening = target->onShardel.Add([this](DynamicVoxelObj* s, VoxDestructionEventArgs& a) { OnShardel(s, a); });
}

void Mod_SmallFragment::OnDestroy() {
    if (DynamicVoxelObj* target = dyn_targetObj(); target && *listening) target->onShardel.Remove(*listening);
}

void Mod_SmallFragment::OnShardel(DynamicVoxelObj*, VoxDestructionEventArgs& args) {
    if (!isSmallFragment) return;
    // With 0.5, a draw of 0.7 refuses the request and 0.3 lets it pass; the push below follows in
    // both cases.
    if (engine::Random::Value() > destructionPercentage) args.BlockDestruction = true;
    engine::Rigidbody* body = VoxPhysics::BodyOn(Owner());
    if (!body) return;
    const engine::Vector3 away = GetTransform().Position() - args.DestructionDate.start;
    const float length = away.Magnitude();
    // A hit right at the object's position has no direction, so the push becomes zero instead of
    // dividing by almost nothing.
    const engine::Vector3 d = length < 0.00001f ? engine::Vector3::zero : away / length;
    VoxPhysics::AddVelocityChange(body, d * destructionForce);
}

}  // namespace Quarrix
