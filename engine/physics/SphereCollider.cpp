/*
 * Stores the sphere's centre and radius, calls ShapeChanged after each edit, and hands both values
 * out unscaled when Describe is called.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

detail::ShapeDesc SphereCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

}  // namespace engine
