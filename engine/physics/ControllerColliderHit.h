#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class CharacterController;
class Collider;

/// A surface a character controller ran into during a move. Valid only during the callback.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  ///< what was hit
    Vector3 point;                 ///< metres, world space
    Vector3 normal;                ///< unit, out of the hit surface
    Vector3 moveDirection;         ///< unit direction of the move being made
    float moveLength = 0.0f;       ///< metres of that move still to go when the hit happened
};

}  // namespace engine
