#include "engine/math/Bounds.h"

#include <utility>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray is inside the box between the largest entry and the smallest exit over the axes.
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    float entry = -kInfinity;
    float exit = kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        entry = Mathf::Max(entry, t0);
        exit = Mathf::Min(exit, t1);
        if (entry > exit) return false;
    }
    if (exit < 0.0f) return false;
    distance = Mathf::Max(entry, 0.0f);
    return true;
}

}  // namespace engine
