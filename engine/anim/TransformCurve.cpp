/*
 * Samples a keyed curve by binary search for the two neighbouring keys and linear interpolation
 * between them.
 */
#include "engine/anim/TransformCurve.h"

#include <algorithm>

namespace engine {

Vector3 TransformCurve::Evaluate(float time) const {
    if (keys.empty()) return Vector3::zero;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave `time` strictly between the first and last key, so both `it` and `it
    // - 1` are valid. Keys at 0, 1 and 3 with time 2 give a factor of 0.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    return span > 0 ? Vector3::LerpUnclamped(a.value, b.value, (time - a.time) / span) : b.value;
}

}  // namespace engine
