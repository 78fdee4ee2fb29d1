#pragma once
// A sphere collider. Its radius scales with the largest axis of the object's world scale.
// Threading: main thread only.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    /// Local centre, metres.
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    /// Metres, local; zero or negative leaves the collider without a shape.
    float Radius() const { return radius; }
    void SetRadius(float value);

    detail::ShapeDesc Describe() const override;

private:
    Vector3 center;
    float radius = 0.5f;
};

}  // namespace engine
