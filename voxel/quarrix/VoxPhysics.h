#pragma once
// Every call the Quarrix engine makes into the physics module, in one place: the kinds of collider a voxel object
// keeps in step with its mesh, the rigid body it freezes while baking, the overlap query of explosions, pushes on
// fragments and the background bake of collision data.
// Threading: main thread, except BakeNow, which runs on a worker.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace Quarrix {

struct VoxPhysics {
    /// The collider or body a ref points at, or none (refs are resolved here, where the types are complete).
    static engine::Collider* Get(const engine::Ref<engine::Collider>& ref);
    static engine::Rigidbody* Get(const engine::Ref<engine::Rigidbody>& ref);
    static engine::Ref<engine::Collider> RefTo(engine::Collider* c);
    static engine::Ref<engine::Rigidbody> RefTo(engine::Rigidbody* body);

    static bool IsMeshCollider(const engine::Collider* c);
    static bool IsBoxCollider(const engine::Collider* c);
    /// A mesh collider's mesh (none for other colliders).
    static std::shared_ptr<engine::Mesh> ColliderMesh(const engine::Collider* c);
    static bool IsConvex(const engine::Collider* c);
    static uint32_t CookingOptions(const engine::Collider* c);
    /// Gives a mesh collider its cooking flags and mesh.
    static void SetColliderMesh(engine::Collider* c, std::shared_ptr<engine::Mesh> mesh, uint32_t cookingOptions);
    static void SetCookingOptions(engine::Collider* c, uint32_t cookingOptions);
    /// Fits a box collider: centre and full size in its object's local space.
    static void SetBox(engine::Collider* c, const engine::Vector3& center, const engine::Vector3& size);
    /// A mesh collider loses its mesh; a box collider gets size zero.
    static void ClearCollider(engine::Collider* c);
    /// Adds a mesh collider to `object` (convex or not).
    static engine::Collider* AddMeshCollider(engine::SceneObject& object, bool convex);

    /// The rigid body on `object` itself, or none.
    static engine::Rigidbody* BodyOn(const engine::SceneObject& object);
    static bool IsKinematic(const engine::Rigidbody* body);
    static void SetKinematic(engine::Rigidbody* body, bool kinematic);
    /// Adds a velocity change (metres per second), ignoring mass.
    static void AddVelocityChange(engine::Rigidbody* body, const engine::Vector3& change);
    /// The object a body belongs to.
    static engine::SceneObject* ObjectOf(engine::Rigidbody* body);
    static engine::SceneObject* ObjectOf(engine::Collider* collider);

    /// The first collider on `object` or below it (inactive ones too), or none.
    static engine::Collider* ColliderIn(const engine::SceneObject& object);
    /// Makes the physics skip (or again compute) contacts between two colliders.
    static void IgnorePair(engine::Collider* a, engine::Collider* b, bool ignore);

    /// Every collider overlapping the sphere, on all layers, in the physics module's fixed order.
    static std::vector<engine::Collider*> OverlapSphere(const engine::Vector3& center, float radius);

    /// Computes the collision data of `mesh` (convex or as triangles) so that handing it to a collider later finds
    /// it ready. Runs on a worker thread.
    static void BakeNow(const std::shared_ptr<const engine::Mesh>& mesh, bool convex);
};

}  // namespace Quarrix
