/*
 * Turns each spawn event of the target voxel object into a stored velocity change and applies it
 * later, in the physics step. Start subscribes and OnDestroy unsubscribes with the same token.
 * OnFragmentSpawned fills cachedFragments and FixedUpdate drains it, so an entry is pushed once.
 */
#include "voxel/quarrix/DestructionForce.h"

#include "engine/core/Log.h"
#include "voxel/quarrix/VoxPhysics.h"

namespace Quarrix {

void DestructionForce::Start() {
    cachedFragments->clear();
    DynamicVoxelObj* target = dyn_targetObj();
    if (!target) {
        engine::Log::Warning("No dynamicVoxelobject found!");
        return;
    }
    *listening = target->onFragmentSpawned.Add([this](engine::SceneObject* f) { OnFragmentSpawned(f); });
}

void DestructionForce::OnDestroy() {
    if (DynamicVoxelObj* target = dyn_targetObj(); target && *listening) target->onFragmentSpawned.Remove(*listening);
}

void DestructionForce::OnFragmentSpawned(engine::SceneObject* fragment) {
    DynamicVoxelObj* target = dyn_targetObj();
    if (!fragment || !target) return;
    engine::Rigidbody* body = VoxPhysics::BodyOn(*fragment);
    if (!body) return;
    engine::Vector3 d = fragment->transform.Position() - target->lastDestructionPoint;
    if (inverseDirection) d = -d;
    const float length = d.Magnitude();
    // A fragment right on the removal point has no direction and gets a zero change instead of a
    // division by zero. An offset of (0, 3, 4) has length 5, so a force of 10 gives (0, 6, 8).
    d = length <= 0.00001f ? engine::Vector3::zero : d / length;
    cachedFragments->push_back({VoxPhysics::RefTo(body), d * destructionForce});
}

void DestructionForce::FixedUpdate() {
    auto& list = *cachedFragments;
    // Walks from the back, so erasing entry i shifts only entries already visited.
    for (size_t i = list.size(); i-- > 0;) {
        Pending& entry = list[i];
        engine::Rigidbody* body = VoxPhysics::Get(entry.body);
        if (!body) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));  // the fragment is gone
            continue;
        }
        if (VoxPhysics::IsKinematic(body)) continue;
        VoxPhysics::AddVelocityChange(body, entry.change);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Quarrix
