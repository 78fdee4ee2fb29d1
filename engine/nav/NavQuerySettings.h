#pragma once
// How far from the mesh a navigation world looks when it attaches agents, snaps link ends and projects
// destinations. Half extents of axis-aligned search boxes around the point.
// Threading: a plain value.

#include "engine/math/Vector3.h"

namespace engine {

/// Search boxes of a navigation world.
struct NavQuerySettings {
    Vector3 attachExtents{2.0f, 2.5f, 2.0f};        ///< metres; enabling, warping, re-syncing, link ends
    Vector3 destinationExtents{10.0f, 20.0f, 10.0f};  ///< metres; tried for a destination when the attach box
                                                    ///< finds nothing
};

}  // namespace engine
