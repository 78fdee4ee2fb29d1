#pragma once

namespace engine {

/// Angle limits of a hinge.
struct JointLimits {
    float min = 0.0f;         ///< degrees
    float max = 0.0f;         ///< degrees
    float bounciness = 0.0f;  ///< 0..1
};

/// One limit of a configurable joint.
struct SoftJointLimit {
    float limit = 0.0f;       ///< metres for linear limits, degrees for angular ones
    float bounciness = 0.0f;  ///< 0..1
};

}  // namespace engine
