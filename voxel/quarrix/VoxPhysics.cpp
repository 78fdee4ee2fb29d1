/*
 * Wraps the physics module in static helpers that take base Collider and Rigidbody pointers and
 * find the concrete kind by dynamic_cast. A null pointer or a collider of another kind makes the
 * setters do nothing and the queries return null, false or 0, so VoxelObjBase can call them
 * without testing first.
 */
#include "voxel/quarrix/VoxPhysics.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshBaker.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Quarrix {

using namespace engine;

Collider* VoxPhysics::Get(const Ref<Collider>& ref) { return ref.Get(); }
Rigidbody* VoxPhysics::Get(const Ref<Rigidbody>& ref) { return ref.Get(); }
Ref<Collider> VoxPhysics::RefTo(Collider* c) { return Ref<Collider>(c); }
Ref<Rigidbody> VoxPhysics::RefTo(Rigidbody* body) { return Ref<Rigidbody>(body); }

bool VoxPhysics::IsMeshCollider(const Collider* c) { return dynamic_cast<const MeshCollider*>(c) != nullptr; }
bool VoxPhysics::IsBoxCollider(const Collider* c) { return dynamic_cast<const BoxCollider*>(c) != nullptr; }

// Null means either that this is no mesh collider or that it has no mesh yet; VoxelObjBase::Start
// tests IsMeshCollider first to tell the two apart.
std::shared_ptr<Mesh> VoxPhysics::ColliderMesh(const Collider* c) {
    auto* mc = dynamic_cast<const MeshCollider*>(c);
    return mc ? mc->SharedMesh() : nullptr;
}

bool VoxPhysics::IsConvex(const Collider* c) {
    auto* mc = dynamic_cast<const MeshCollider*>(c);
    return mc && mc->Convex();
}

uint32_t VoxPhysics::CookingOptions(const Collider* c) {
    auto* mc = dynamic_cast<const MeshCollider*>(c);
    return mc ? mc->cookingOptions : 0;
}

Collider* VoxPhysics::ColliderIn(const SceneObject& object) { return object.GetComponentInChildren<Collider>(true); }

// Does nothing when either side is gone, which lets ReleaseStaleContacts pass on refs that no
// longer point at a collider.
void VoxPhysics::IgnorePair(Collider* a, Collider* b, bool ignore) {
    if (a && b) Physics::IgnoreCollision(*a, *b, ignore);
}

void VoxPhysics::SetColliderMesh(Collider* c, std::shared_ptr<Mesh> mesh, uint32_t cookingOptions) {
    if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        // The flags are stored before the mesh, so they are already in place when the collider
        // receives it.
        mc->cookingOptions = cookingOptions;
        mc->SetSharedMesh(std::move(mesh));
    }
}

void VoxPhysics::SetCookingOptions(Collider* c, uint32_t cookingOptions) {
    if (auto* mc = dynamic_cast<MeshCollider*>(c)) mc->cookingOptions = cookingOptions;
}

void VoxPhysics::SetBox(Collider* c, const Vector3& center, const Vector3& size) {
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        box->SetCenter(center);
        box->SetSize(size);
    }
}

// The component itself stays on its object, so a later SetColliderMesh or SetBox can give it a
// shape again.
void VoxPhysics::ClearCollider(Collider* c) {
    if (auto* mc = dynamic_cast<MeshCollider*>(c)) mc->SetSharedMesh(nullptr);
    else if (auto* box = dynamic_cast<BoxCollider*>(c)) box->SetSize(Vector3::zero);
}

// The new collider has no mesh yet; VoxelObjBase supplies one once a build has finished.
Collider* VoxPhysics::AddMeshCollider(SceneObject& object, bool convex) {
    auto* mc = object.AddComponent<MeshCollider>();
    mc->SetConvex(convex);
    return mc;
}

Rigidbody* VoxPhysics::BodyOn(const SceneObject& object) { return object.GetComponent<Rigidbody>(); }
bool VoxPhysics::IsKinematic(const Rigidbody* body) { return body && body->IsKinematic(); }
void VoxPhysics::SetKinematic(Rigidbody* body, bool kinematic) {
    if (body) body->SetKinematic(kinematic);
}
void VoxPhysics::AddVelocityChange(Rigidbody* body, const Vector3& change) {
    // VelocityChange leaves mass out: a change of 10 along x adds 10 metres per second to a light
    // and a heavy body alike.
    if (body) body->AddForce(change, ForceMode::VelocityChange);
}
SceneObject* VoxPhysics::ObjectOf(Rigidbody* body) { return body ? &body->Owner() : nullptr; }
SceneObject* VoxPhysics::ObjectOf(Collider* collider) { return collider ? &collider->Owner() : nullptr; }

std::vector<Collider*> VoxPhysics::OverlapSphere(const Vector3& center, float radius) {
    return Physics::OverlapSphere(center, radius);
}

// The mesh has to stay alive and unchanged until this returns, as the bake reads it on another
// thread.
void VoxPhysics::BakeNow(const std::shared_ptr<const Mesh>& mesh, bool convex) {
    if (mesh) MeshBaker::Bake(*mesh, convex);
}

}  // namespace Quarrix
