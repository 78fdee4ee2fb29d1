/*
 * Holds the mesh and the convex flag, calls ShapeChanged when they are set, and copies both into
 * the shape description Describe returns.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> value) {
    mesh = std::move(value);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex == value) return;
    convex = value;
    ShapeChanged();
}

detail::ShapeDesc MeshCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Mesh;
    d.mesh = mesh;
    d.convex = convex;
    return d;
}

}  // namespace engine
