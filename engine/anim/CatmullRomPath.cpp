/*
 * Walks a smooth curve at even speed. The constructor samples each segment through SegmentPoint
 * and stores running lengths in `table`; Evaluate searches that table for the wanted distance and
 * converts it back to a segment and a local parameter for SegmentPoint.
 */
#include "engine/anim/CatmullRomPath.h"

#include <algorithm>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> pts, int res) : points(std::move(pts)), resolution(std::max(1, res)) {
    if (points.empty()) points.push_back(Vector3::zero);
    const int segments = static_cast<int>(points.size()) - 1;
    // Three points at resolution 10 make 2 segments and 21 entries, counting the leading 0.
    table.reserve(static_cast<size_t>(segments * resolution + 1));
    table.push_back(0);
    Vector3 last = points[0];
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= resolution; ++i) {
            const Vector3 p = SegmentPoint(s, static_cast<float>(i) / static_cast<float>(resolution));
            table.push_back(table.back() + Vector3::Distance(last, p));
            last = p;
        }
    }
}

Vector3 CatmullRomPath::SegmentPoint(int segment, float u) const {
    const int n = static_cast<int>(points.size());
    // One point has no segment, and the clamp below would get an upper bound of -1.
    if (n == 1) return points[0];
    segment = std::clamp(segment, 0, n - 2);
    const Vector3 p1 = points[static_cast<size_t>(segment)];
    const Vector3 p2 = points[static_cast<size_t>(segment + 1)];
    // The ends continue straight: a control point mirrored through the end point.
    const Vector3 p0 = segment > 0 ? points[static_cast<size_t>(segment - 1)] : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 < n ? points[static_cast<size_t>(segment + 2)] : p2 * 2.0f - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 this reduces to p1 and at u = 1 to p2, so neighbouring segments meet at their
    // shared point.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 CatmullRomPath::Evaluate(float t) const {
    if (points.size() == 1) return points[0];
    t = std::clamp(t, 0.0f, 1.0f);
    const float total = Length();
    if (total <= 0) return points[0];
    const float want = t * total;
    // Starting at the second entry keeps `piece` at 0 or more, even for t = 0.
    auto it = std::lower_bound(table.begin() + 1, table.end(), want);
    if (it == table.end()) return points.back();
    const size_t piece = static_cast<size_t>(it - table.begin()) - 1;  // piece from table[piece] to table[piece + 1]
    const float span = table[piece + 1] - table[piece];
    const float f = span > 0 ? (want - table[piece]) / span : 0.0f;
    // At resolution 10, piece 23 with f = 0.5 gives segment 2 and u = (3 + 0.5) / 10 = 0.35.
    const int segment = static_cast<int>(piece) / resolution;
    const float u = (static_cast<float>(static_cast<int>(piece) % resolution) + f) / static_cast<float>(resolution);
    return SegmentPoint(segment, u);
}

}  // namespace engine
