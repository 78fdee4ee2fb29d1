/*
 * On a voxel prop's root the component only waits: after the delay it hands isGrivityObj to a new
 * component on the model and removes itself. Other props start enforcing at once.
 */
#include "world/props/PropScript.h"

#include <memory>

#include "engine/core/Objects.h"
#include "engine/physics/Rigidbody.h"

void PropScript::Awake() {
    if (isItVoxelProps)
        Invoke("SetCompToARealObj", kMoveDelay, [this] { SetCompToARealObj(); });
    else
        isItAbleToCheckPhysics = true;
}

void PropScript::SetCompToARealObj() {
    engine::Transform* child = GetTransform().GetChild(0);
    if (!child) return;
    // Built with its fields set before it is added, so that its own creation sees them.
    auto moved = std::make_unique<PropScript>();
    moved->isGrivityObj = isGrivityObj;
    // Left true, the new component would schedule a further move to the model's own first child.
    moved->isItVoxelProps = false;
    moved->isItAbleToCheckPhysics = true;
    child->Owner().AddComponent(std::move(moved));
    // Comes last because it destroys the component whose method is running.
    engine::DestroyImmediate(this);
}

void PropScript::Update() {
    if (!isItAbleToCheckPhysics || isGrivityObj || isGrabbedWithGravityGun) return;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
}
