#pragma once
// Exact ray and overlap tests on the primitive shapes, in the shape's own frame (internal to engine/physics).
// Rays: `origin` plus t * `dir` for t in [0, maxT], `dir` of unit length. A ray whose origin is inside the shape
// misses it. On a hit, `t` is the entry distance and `normal` the outward unit normal there.

#include "engine/math/Vector3.h"

namespace engine::detail {

bool RayBox(const Vector3& origin, const Vector3& dir, float maxT, const Vector3& half, float& t, Vector3& normal);
bool RaySphere(const Vector3& origin, const Vector3& dir, float maxT, float radius, float& t, Vector3& normal);
/// Capsule along `axis` (0 x, 1 y, 2 z): a segment of half length `halfHeight` swept by `radius`.
bool RayCapsule(const Vector3& origin, const Vector3& dir, float maxT, float radius, float halfHeight, int axis,
                float& t, Vector3& normal);
/// Convex polyhedron given by planes (nx, ny, nz, d), inside where n·p <= d.
bool RayPlanes(const Vector3& origin, const Vector3& dir, float maxT, const float* planes, int planeCount, float& t,
               Vector3& normal);
/// Front side only: the side the normal (v1 - v0) x (v2 - v0) faces. `dir` need not be unit here; `t` is in units
/// of `dir`.
bool RayTriangle(const Vector3& origin, const Vector3& dir, float maxT, const Vector3& v0, const Vector3& v1,
                 const Vector3& v2, float& t);

/// Closest point to `p` on the segment from `a` to `b`.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
/// Closest point to `p` on the triangle.
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);
/// Squared distance between two segments.
float SegmentSegmentSqr(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);

/// Oriented boxes: centre, axes (unit, columns) and half extents. True when they overlap or touch.
bool BoxBox(const Vector3& ca, const Vector3 aa[3], const Vector3& ha, const Vector3& cb, const Vector3 ab[3],
            const Vector3& hb);
/// A triangle (given in the box's frame) against a box centred on the origin with half extents `half`.
bool TriangleBox(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& half);

}  // namespace engine::detail
