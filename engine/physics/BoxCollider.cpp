/*
 * Stores a box's local centre and size and hands them to the physics world through Describe. The
 * setters and FitTo call ShapeChanged so that a registered shape follows. A fresh box tries once,
 * in Awake, to take its size from the mesh that the installed lookup finds.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
BoxCollider::MeshLookup& Lookup() {
    // Never deleted, so the lookup stays usable while other statics are being destroyed.
    static auto* lookup = new BoxCollider::MeshLookup();
    return *lookup;
}
}  // namespace

// fitOnAwake is off in a copy, otherwise Awake could overwrite the copied centre and size.
BoxCollider::BoxCollider(const BoxCollider& other)
    : Behaviour(other), center(other.center), size(other.size), fitOnAwake(false) {}

void BoxCollider::SetCenter(const Vector3& value) {
    center = value;
    fitOnAwake = false;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    size = value;
    fitOnAwake = false;
    ShapeChanged();
}

void BoxCollider::FitTo(const Mesh& mesh) {
    Bounds b = mesh.GetBounds();
    center = b.center;
    size = b.Size();
    fitOnAwake = false;
    ShapeChanged();
}

void BoxCollider::SetMeshLookup(MeshLookup lookup) { Lookup() = std::move(lookup); }

void BoxCollider::Awake() {
    if (!fitOnAwake) return;
    // Cleared before the lookup, so the one attempt is spent even when no mesh is found.
    fitOnAwake = false;
    if (!Lookup()) return;
    // An empty mesh has no bounds to fit (a voxel object's mesh before its first build): keep the unit box.
    if (std::shared_ptr<Mesh> mesh = Lookup()(Owner()); mesh && !mesh->Vertices().empty()) FitTo(*mesh);
}

detail::ShapeDesc BoxCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Box;
    d.center = center;
    d.size = size;
    return d;
}

}  // namespace engine
