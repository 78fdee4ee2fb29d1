#pragma once

#include <limits>

namespace engine {

/// A drive of a configurable joint: a spring toward the target plus a damper.
struct JointDrive {
    float positionSpring = 0.0f;  ///< N/m or N·m/rad
    float positionDamper = 0.0f;  ///< N·s/m or N·m·s/rad
    float maximumForce = std::numeric_limits<float>::max();  ///< newtons or N·m
};

/// Motion allowed along or about one axis of a configurable joint.
enum class ConfigurableJointMotion { Locked, Limited, Free };

}  // namespace engine
