#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// Where a wheel touches the ground, from its last physics step.
struct WheelHit {
    Vector3 point;                  ///< metres, world space
    Vector3 normal;                 ///< unit ground normal
    Vector3 forwardDir;             ///< unit rolling direction on the ground
    Vector3 sidewaysDir;            ///< unit sideways direction on the ground
    float force = 0.0f;             ///< newtons of suspension load
    float forwardSlip = 0.0f;       ///< m/s the patch slid along forwardDir
    float sidewaysSlip = 0.0f;      ///< m/s the patch slid along sidewaysDir
    Collider* collider = nullptr;   ///< the ground collider (valid until it is removed)
};

}  // namespace engine
