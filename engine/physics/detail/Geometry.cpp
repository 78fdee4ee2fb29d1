/*
 * Answers ray, closest-point and overlap queries with closed-form arithmetic on the arguments
 * alone; nothing is stored between calls. The ray tests reject an origin strictly inside the
 * shape, then look for the earliest entry within maxT, and write their outputs only on a hit.
 * RayCapsule builds on ClosestOnSegment for the inside check and on RaySphere for its two caps.
 * The overlap tests look for a separating axis and report overlap when none is found, so contact
 * that merely touches counts.
 */
#include "engine/physics/detail/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// Slab method: each axis gives an interval of t between its two faces, and the ray hits where the
// three intervals overlap. For o = (-5, 0, 0), d = (1, 0, 0) and half extents 1, x gives 4 to 6,
// so t = 4 with normal (-1, 0, 0).
bool RayBox(const Vector3& o, const Vector3& d, float maxT, const Vector3& h, float& t, Vector3& normal) {
    if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) return false;
    float enter = -1e30f, exit = 1e30f;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by zero. It either misses outright or
        // the axis puts no limit on t.
        if (d[i] == 0) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
        float sign = -1;  // entering through the -h face
        // With a negative direction component the +h face is reached first, so the interval is
        // reversed and the entry normal flips to +1.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The latest entry over the axes is the real one, and its axis supplies the normal. The
        // strict comparison lets the lower axis win when the ray enters exactly through an edge.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
    }
    // A negative entry means the box is behind the origin, or that the origin lies on a face and
    // the ray is leaving.
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxT) return false;
    t = enter;
    normal = Vector3::zero;
    normal[enterAxis] = enterSign;
    return true;
}

// Solves t² + 2bt + c = 0, which has no leading coefficient because d must be of unit length. From
// (0, 0, -5) along +z with r = 1: c = 24, b = -5, disc = 1, so the hit is at 4.
bool RaySphere(const Vector3& o, const Vector3& d, float maxT, float r, float& t, Vector3& normal) {
    float c = Vector3::Dot(o, o) - r * r;
    if (c < 0) return false;
    float b = Vector3::Dot(o, d);
    if (b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    // Starting on the surface, rounding can put the root slightly below zero; the hit then counts
    // as immediate.
    if (hit < 0) hit = 0;
    if (hit > maxT) return false;
    t = hit;
    normal = (o + d * hit).Normalized();
    return true;
}

bool RayCapsule(const Vector3& o, const Vector3& d, float maxT, float r, float hh, int axis, float& t,
                Vector3& normal) {
    Vector3 a, b;
    a[axis] = -hh;
    b[axis] = hh;
    // The whole capsule is tested here because the cap tests alone would not notice an origin
    // inside the cylindrical middle.
    if ((o - ClosestOnSegment(o, a, b)).SqrMagnitude() < r * r) return false;
    float best = maxT;
    bool found = false;
    Vector3 bestNormal;
    // The side: a cylinder about the axis.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Squared length of the direction across the axis. Near zero the ray runs along the axis and
    // can only enter through a cap, so the division by A is skipped.
    float A = d[u] * d[u] + d[v] * d[v];
    if (A > 1e-12f) {
        float B = o[u] * d[u] + o[v] * d[v];
        float C = o[u] * o[u] + o[v] * o[v] - r * r;
        float disc = B * B - A * C;
        if (disc >= 0) {
            float hit = (-B - std::sqrt(disc)) / A;
            if (hit >= 0 && hit <= best) {
                float along = o[axis] + d[axis] * hit;
                // The cylinder is infinite, so a hit beyond the core segment is dropped and left
                // to the caps.
                if (along >= -hh && along <= hh) {
                    best = hit;
                    found = true;
                    bestNormal = Vector3::zero;
                    bestNormal[u] = o[u] + d[u] * hit;
                    bestNormal[v] = o[v] + d[v] * hit;
                }
            }
        }
    }
    // Both cap spheres lie within the capsule, so testing them whole cannot give a hit earlier
    // than the true surface. Passing `best` as the limit discards caps behind a side hit already
    // found.
    for (const Vector3& cap : {a, b}) {
        float hit;
        Vector3 n;
        if (RaySphere(o - cap, d, best, r, hit, n) && (!found || hit < best)) {
            best = hit;
            found = true;
            bestNormal = n;
        }
    }
    if (!found) return false;
    t = best;
    normal = bestNormal.Normalized();
    return true;
}

// Clips the ray against each plane: facing planes raise `enter`, the others lower `exit`, and
// crossing values mean a miss. Along +x from x = -3 through the slab -1 to 1, enter becomes 2 and
// exit 4. The normal is copied from the plane, so it is unit only if the plane's is.
bool RayPlanes(const Vector3& o, const Vector3& d, float maxT, const float* planes, int count, float& t,
               Vector3& normal) {
    float enter = 0, exit = maxT;
    bool inside = true;
    int enterPlane = -1;
    for (int i = 0; i < count; ++i) {
        Vector3 n{planes[4 * i], planes[4 * i + 1], planes[4 * i + 2]};
        float dist = Vector3::Dot(n, o) - planes[4 * i + 3];
        float denom = Vector3::Dot(n, d);
        if (dist >= 0) inside = false;
        if (denom == 0) {
            if (dist > 0) return false;
            continue;
        }
        float hit = -dist / denom;
        if (denom < 0) {
            // The second condition accepts an entry at exactly 0, so a ray starting on a face and
            // heading inwards still records that face.
            if (hit > enter || (enterPlane < 0 && hit >= enter)) {
                enter = std::max(hit, enter);
                enterPlane = i;
            }
        } else {
            exit = std::min(exit, hit);
        }
        if (enter > exit) return false;
    }
    if (inside || enterPlane < 0) return false;
    t = enter;
    normal = {planes[4 * enterPlane], planes[4 * enterPlane + 1], planes[4 * enterPlane + 2]};
    return true;
}

// Möller-Trumbore: u and v are the hit's barycentric weights for v1 and v2. Edges are inclusive,
// so a ray through an edge shared by two front-facing triangles can hit both.
bool RayTriangle(const Vector3& o, const Vector3& d, float maxT, const Vector3& v0, const Vector3& v1,
                 const Vector3& v2, float& t) {
    Vector3 e1 = v1 - v0, e2 = v2 - v0;
    Vector3 n = Vector3::Cross(e1, e2);
    float facing = Vector3::Dot(n, d);
    // Written as a negation so that a NaN is rejected too. `det` below is algebraically -facing,
    // hence positive once this passes.
    if (!(facing < 0)) return false;  // back face or parallel
    Vector3 p = Vector3::Cross(d, e2);
    float det = Vector3::Dot(e1, p);
    float inv = 1.0f / det;
    Vector3 s = o - v0;
    float u = Vector3::Dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    float hit = Vector3::Dot(e2, q) * inv;
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    return true;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len = ab.SqrMagnitude();
    // Coincident end points leave no direction to project on, and the division below would be by
    // zero.
    if (len <= 0) return a;
    float s = std::clamp(Vector3::Dot(p - a, ab) / len, 0.0f, 1.0f);
    return a + ab * s;
}

Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Beside edge ab: d1 - d3 equals |ab|², so the ratio is the projection along the edge. With a
    // = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and p = (1, -2, 0), d1 = 4 and d3 = -12 give 4/16,
    // the point (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Every vertex and edge region has been ruled out, so the projection lies inside the face and
    // the three areas act as barycentric weights.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Finds the closest parameters s and t on the two infinite lines, then clamps them to the
// segments. Segments shorter than about 1e-6 are treated as points to keep the divisions sound.
float SegmentSegmentSqr(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) return r.SqrMagnitude();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel lines have no single closest pair, so s = 0 is picked and t follows from
            // it.
            s = denom != 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

bool BoxBox(const Vector3& ca, const Vector3 aa[3], const Vector3& ha, const Vector3& cb, const Vector3 ab[3],
            const Vector3& hb) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(aa[i], ab[j]);
            // For nearly parallel edges the cross product is almost zero and both sides of its
            // test are rounding noise. The small margin keeps that from being taken for a
            // separation, at the cost of leaning towards overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tw = cb - ca;
    float t[3] = {Vector3::Dot(tw, aa[0]), Vector3::Dot(tw, aa[1]), Vector3::Dot(tw, aa[2])};
    for (int i = 0; i < 3; ++i) {
        float ra = ha[i], rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j], rb = hb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // Axis aa[i] x ab[j], expanded through R so no cross product is computed. It isn't normalised,
    // which is harmless because both sides scale alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool TriangleBox(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& h) {
    // Akenine-Möller: box face normals, triangle normal, and the 9 edge cross products.
    const Vector3 v[3] = {v0, v1, v2};
    for (int i = 0; i < 3; ++i) {
        float mn = std::min({v0[i], v1[i], v2[i]}), mx = std::max({v0[i], v1[i], v2[i]});
        if (mn > h[i] || mx < -h[i]) return false;
    }
    const Vector3 e[3] = {v1 - v0, v2 - v1, v0 - v2};
    Vector3 n = Vector3::Cross(e[0], e[1]);
    float d = Vector3::Dot(n, v0);
    float r = h.x * std::fabs(n.x) + h.y * std::fabs(n.y) + h.z * std::fabs(n.z);
    // Both sides carry the length of n, so it needs no normalising; a zero-area triangle gives 0 >
    // 0 and passes on to the other axes.
    if (std::fabs(d) > r) return false;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            Vector3 unit;
            unit[k] = 1;
            Vector3 axis = Vector3::Cross(unit, e[i]);
            // An edge parallel to this box axis gives no usable direction, so the axis is skipped.
            if (axis.SqrMagnitude() < 1e-20f) continue;
            float p0 = Vector3::Dot(v[0], axis), p1 = Vector3::Dot(v[1], axis), p2 = Vector3::Dot(v[2], axis);
            float rad = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
            if (std::min({p0, p1, p2}) > rad || std::max({p0, p1, p2}) < -rad) return false;
        }
    return true;
}

}  // namespace engine::detail
