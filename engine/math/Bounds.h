#pragma once
// An axis-aligned box: centre and half-size.

#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned bounding box. Contains and Intersects count the surface as inside.
struct Bounds {
    Vector3 center;   ///< metres
    Vector3 extents;  ///< metres, half the size on each axis

    constexpr Bounds() = default;
    /// Box around `boxCenter` with full edge lengths `size` (not half).
    constexpr Bounds(Vector3 boxCenter, Vector3 size) : center(boxCenter), extents(size * 0.5f) {}

    /// Full edge lengths.
    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    /// Makes the box span `min` to `max`.
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    /// Grows the box to include `point`.
    constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    /// Grows the box to include `other`.
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
    /// Grows every edge length by `amount` (the extents by half of it).
    constexpr void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    /// Grows the edge lengths by `amount` per axis.
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }

    /// True when `point` is inside or on the surface.
    constexpr bool Contains(Vector3 point) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    /// True when the boxes overlap or touch.
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        const Vector3 olo = o.Min();
        const Vector3 ohi = o.Max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    /// The point of the box nearest to `point` (`point` itself when inside).
    constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
    /// Squared distance from `point` to the box; 0 inside.
    constexpr float SqrDistance(Vector3 point) const { return (point - ClosestPoint(point)).SqrMagnitude(); }
    /// Distance along `ray` to where it enters the box; 0 when the origin is inside. False on a miss.
    bool IntersectRay(const Ray& ray, float& distance) const;
    /// True when `ray` hits the box.
    bool IntersectRay(const Ray& ray) const {
        float distance = 0.0f;
        return IntersectRay(ray, distance);
    }

    /// Approximate, like Vector3: centres and extents each within 1e-5.
    constexpr bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

/// "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)".
std::string ToString(const Bounds& b);

}  // namespace engine
