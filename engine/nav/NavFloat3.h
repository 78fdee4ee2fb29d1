#pragma once
// Engine-internal: a Vector3 as the three-float array the mesh library takes.
// Threading: a plain value.

#include "engine/math/Vector3.h"

namespace engine {

/// Three floats copied from a vector; converts to `const float*` for library calls.
struct NavFloat3 {
    float v[3];
    explicit NavFloat3(const Vector3& p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; }
};

/// A vector from the library's three-float array.
inline Vector3 ToVector3(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace engine
