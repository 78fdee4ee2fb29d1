#pragma once
// A Catmull-Rom spline through a list of points, walked at constant speed: Evaluate(t) is the point a fraction
// `t` of the way along its length, measured on `resolution` straight pieces per segment.

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    /// A path through `points` in order (at least one).
    explicit CatmullRomPath(std::vector<Vector3> points, int resolution = 10);

    /// The point a fraction `t` (clamped to [0, 1]) along the path's length.
    Vector3 Evaluate(float t) const;
    /// The point at parameter `u` in [0, 1] of segment `segment` (between points segment and segment + 1).
    Vector3 SegmentPoint(int segment, float u) const;
    /// Length of the path measured on its pieces, metres.
    float Length() const { return table.empty() ? 0.0f : table.back(); }
    const std::vector<Vector3>& Points() const { return points; }

private:
    std::vector<Vector3> points;
    int resolution = 10;
    std::vector<float> table;  // cumulative length at each piece end; table[0] = 0
};

}  // namespace engine
