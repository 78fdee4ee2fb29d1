#pragma once

namespace engine {

/// A hinge motor: drives the hinge toward a target speed with a limited torque.
struct JointMotor {
    float targetVelocity = 0.0f;  ///< degrees per second
    float force = 0.0f;           ///< N·m, the most the motor may apply
    bool freeSpin = false;        ///< only accelerate, never brake
};

}  // namespace engine
