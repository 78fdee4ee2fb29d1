#pragma once

namespace engine {

/// A spring and damper toward a target position (suspensions, hinge springs).
struct JointSpring {
    float spring = 0.0f;          ///< N/m (N·m/rad on a hinge)
    float damper = 0.0f;          ///< N·s/m (N·m·s/rad on a hinge)
    float targetPosition = 0.0f;  ///< suspensions: 0..1 along the travel (1 = fully extended); hinges: degrees
};

}  // namespace engine
