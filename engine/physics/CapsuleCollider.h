#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis. The height includes the caps
// (a height below twice the radius gives a sphere). The radius scales with the larger of the two other axes'
// world scale, the height with the axis' own.
// Threading: main thread only.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    /// Local centre, metres.
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    /// Metres, local.
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Total height including the caps, metres, local.
    float Height() const { return height; }
    void SetHeight(float value);
    /// Axis: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return direction; }
    void SetDirection(int axis);

    detail::ShapeDesc Describe() const override;

private:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
