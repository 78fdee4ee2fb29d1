#pragma once
// How Rigidbody::AddForce and AddTorque read their vector.

namespace engine {

/// Units of the vector given to AddForce/AddTorque.
enum class ForceMode {
    Force,           ///< newtons (N·m for torque), applied over the next physics step; uses the mass
    Acceleration,    ///< m/s² (rad/s² for torque), applied over the next physics step; ignores the mass
    Impulse,         ///< N·s (N·m·s), applied at once; uses the mass
    VelocityChange,  ///< m/s (rad/s), applied at once; ignores the mass
};

}  // namespace engine
