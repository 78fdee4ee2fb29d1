#pragma once
// One point of contact between two colliders, seen from one of them.

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// A contact point as a collision message reports it. Valid only during the message call.
struct ContactPoint {
    Vector3 point;                      ///< metres, world space (midway between the two surfaces)
    Vector3 normal;                     ///< unit, out of the other collider toward this object
    float separation = 0.0f;            ///< metres; negative when the shapes overlap
    float impulse = 0.0f;               ///< N·s the solver applied at this point in the step
    Collider* thisCollider = nullptr;   ///< the collider of the object receiving the message
    Collider* otherCollider = nullptr;  ///< the collider it touches
};

}  // namespace engine
