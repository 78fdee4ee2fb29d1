#pragma once
// The result of a nearest-point query on the navigation mesh.
// Threading: a plain value.

#include "engine/math/Vector3.h"

namespace engine {

/// Where a query met the mesh.
struct NavMeshHit {
    Vector3 position;   ///< the point on the mesh
    Vector3 normal;     ///< surface normal at the point (up for sampled points)
    float distance = 0.0f;  ///< metres from the query point
    int mask = 0;       ///< area mask of the polygon hit (bit `area`)
    bool hit = false;   ///< false when nothing was found
};

}  // namespace engine
