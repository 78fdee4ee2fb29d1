#pragma once
// A computed path: its corners from start to end and whether it reaches the target.
// Threading: a plain value.

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

/// How far a path gets.
enum class NavMeshPathStatus {
    Complete,  ///< ends at the target
    Partial,   ///< ends at the reachable point nearest to the target
    Invalid,   ///< no path (start or target off the mesh)
};

/// Corners of a path, off-mesh link ends included, and its status.
struct NavMeshPath {
    std::vector<Vector3> corners;                       ///< world positions on the mesh, start first
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;  ///< complete, partial or invalid

    /// Length of the polyline through the corners, metres.
    float Length() const {
        float total = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

}  // namespace engine
