#pragma once
// A half-line: an origin and a unit direction.

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

/// A ray. The direction is normalised on construction (a zero direction stays zero).
struct Ray {
    Vector3 origin;     ///< metres, world space
    Vector3 direction;  ///< unit length

    constexpr Ray() = default;
    Ray(Vector3 rayOrigin, Vector3 rayDirection) : origin(rayOrigin), direction(rayDirection.Normalized()) {}

    /// The point `distance` metres along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)".
std::string ToString(const Ray& ray);

}  // namespace engine
