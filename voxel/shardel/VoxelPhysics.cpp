/*
 * Forwards each request to the component found on the object at the moment of the call; nothing is
 * kept between calls. Only AddMeshCollider, AddBoxCollider and AddBody create components. The
 * setters, RemoveBodyNow and AddImpulse do nothing when the component is missing, so a caller that
 * depends on the effect has to ask HasMeshCollider or HasBody. A mesh collider is set up in two
 * steps, AddMeshCollider and later SetMeshColliderMesh, which lets the mesh be built in between.
 */
#include "voxel/shardel/VoxelPhysics.h"

#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshBaker.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Shardel::VoxelPhysics {

void AddMeshCollider(engine::SceneObject& object, bool convex) {
    object.AddComponent<engine::MeshCollider>()->SetConvex(convex);
}

void SetMeshColliderMesh(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh) {
    if (auto* c = object.GetComponent<engine::MeshCollider>()) c->SetSharedMesh(std::move(mesh));
}

void SetMeshColliderConvex(engine::SceneObject& object, bool convex) {
    if (auto* c = object.GetComponent<engine::MeshCollider>()) c->SetConvex(convex);
}

void SetMeshColliderEnabled(engine::SceneObject& object, bool enabled) {
    if (auto* c = object.GetComponent<engine::MeshCollider>()) c->SetEnabled(enabled);
}

// Searches below each object as well, since a piece built by VoxelStruct carries its collider on a
// child. Without a collider on both sides nothing changes.
void IgnoreMeshColliders(const engine::SceneObject& a, const engine::SceneObject& b, bool ignore) {
    auto* x = a.GetComponentInChildren<engine::MeshCollider>(true);
    auto* y = b.GetComponentInChildren<engine::MeshCollider>(true);
    if (x && y) engine::Physics::IgnoreCollision(*x, *y, ignore);
}

bool HasMeshCollider(const engine::SceneObject& object) { return object.GetComponent<engine::MeshCollider>() != nullptr; }

void AddBoxCollider(engine::SceneObject& object) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(engine::Vector3::zero);
    box->SetSize(engine::Vector3::one);
}

void ApplyBodySettings(engine::SceneObject& object, const BodySettings& s) {
    auto* body = object.GetComponent<engine::Rigidbody>();
    if (!body) return;
    // A mass of 0 or less leaves the body's mass as it is, while drag and interpolation are
    // written on every call.
    if (s.mass > 0) body->SetMass(s.mass);
    body->SetDrag(s.drag);
    body->SetAngularDrag(s.angularDrag);
    body->SetInterpolation(s.interpolation);
    if (s.setCollisionMode) body->SetCollisionDetectionMode(s.collisionMode);
    if (s.setConstraints) body->SetConstraints(s.constraints);
}

void AddBody(engine::SceneObject& object, const BodySettings& settings) {
    // An existing body is reused, so a second call only changes its settings.
    if (!object.GetComponent<engine::Rigidbody>()) object.AddComponent<engine::Rigidbody>();
    ApplyBodySettings(object, settings);
}

void RemoveBodyNow(engine::SceneObject& object) {
    // Removed immediately, so an AddBody right after adds a fresh body instead of finding the old
    // one.
    if (auto* body = object.GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(body);
}

bool HasBody(const engine::SceneObject& object) { return object.GetComponent<engine::Rigidbody>() != nullptr; }

void SetKinematic(engine::SceneObject& object, bool kinematic) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetKinematic(kinematic);
}

void SetUseGravity(engine::SceneObject& object, bool useGravity) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->SetUseGravity(useGravity);
}

void AddImpulse(engine::SceneObject& object, engine::Vector3 impulse) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->AddForce(impulse, engine::ForceMode::Impulse);
}

void SetBodyLayers(engine::SceneObject& object, uint32_t include, uint32_t exclude) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->SetIncludeLayers(include);
        body->SetExcludeLayers(exclude);
    }
}

}  // namespace Shardel::VoxelPhysics
