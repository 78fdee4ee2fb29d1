#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0.

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A plane with a unit normal; the normal side is the positive side.
struct Plane {
    Vector3 normal = Vector3::up;  ///< unit length
    float distance = 0.0f;         ///< metres; Dot(normal, p) + distance == 0 on the plane

    constexpr Plane() = default;
    /// Plane through `point` facing `inNormal` (normalised).
    Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, point)) {}
    /// Plane facing `inNormal` (normalised) at signed distance `d` (the origin is `d` in front when d > 0).
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    /// Plane through three points; clockwise a, b, c seen from the normal side (normal = Cross(b - a, c - a)).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

    /// Signed distance from the plane; positive on the normal side.
    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    /// True when `p` is strictly on the normal side.
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    /// True when both points are on the same side.
    constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    /// The point on the plane closest to `p`.
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    /// The same plane facing the other way.
    constexpr Plane Flipped() const { return FromRaw(-normal, -distance); }

    /// Distance along `ray` to the plane in `enter`. False when the ray is parallel (enter 0) or the plane is
    /// behind the origin (enter is then the negative distance).
    bool Raycast(const Ray& ray, float& enter) const;

private:
    static constexpr Plane FromRaw(Vector3 n, float d) {
        Plane p;
        p.normal = n;
        p.distance = d;
        return p;
    }
};

inline bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace engine
