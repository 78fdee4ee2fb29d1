/*
 * Turns a point in time into removal requests. Start fixes the moment, Update compares the game
 * clock with it each frame, and Explode passes this position to the voxel objects that the overlap
 * query finds.
 */
#include "voxel/quarrix/Explosive.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/quarrix/VoxPhysics.h"

namespace Quarrix {

void Explosive::Start() { explosionTime = engine::Time::GameTime() + explosionDelay; }

void Explosive::Update() {
    if (!isItBomb || exploded) return;
    if (engine::Time::GameTime() > explosionTime) {
        exploded = true;  // once: exploding again every later frame repeated the removals and queries
        Explode();
    }
}

void Explosive::Explode() {
    const engine::Vector3 p = GetTransform().Position();
    for (engine::Collider* collider : VoxPhysics::OverlapSphere(p, explosionRadius)) {
        engine::SceneObject* object = VoxPhysics::ObjectOf(collider);
        if (!object) continue;
        // An object with several colliders can turn up repeatedly. Once it has accepted a request
        // it is busy, so the repeats in this loop are refused.
        DynamicVoxelObj* target = object->GetComponentInParent<DynamicVoxelObj>();
        if (!target) continue;
        if (destructionType == DestructionData::DestructionType::Sphere)
            target->AddDestruction_Sphere(p, explosionForce);
        else
            target->AddDestruction_Cube(p, explosionForce);
    }
}

}  // namespace Quarrix
