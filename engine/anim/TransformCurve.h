#pragma once
// One animated transform property of a clip: keys of a vector value over time, linear in between, held at the
// first and last key outside them. `path` names the animated transform relative to the animator's object
// ("" for the object itself, "Body/Arm" for a descendant).

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

/// The transform property a curve writes.
enum class CurveProperty {
    LocalPosition,
    LocalEulerAngles,  ///< degrees, interpolated per component, then applied as a rotation
    LocalScale,
};

struct TransformCurve {
    /// A value at a time.
    struct Key {
        float time = 0;  ///< seconds into the clip
        Vector3 value;
    };

    std::string path;                                     ///< transform relative to the animator's object
    CurveProperty property = CurveProperty::LocalPosition;
    std::vector<Key> keys;                                ///< in time order

    /// The value at `time` seconds.
    Vector3 Evaluate(float time) const;
};

}  // namespace engine
