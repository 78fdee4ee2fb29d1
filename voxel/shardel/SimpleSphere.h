#pragma once
// A sphere used by the run-time fragment computation.

#include "engine/math/Vector3.h"

namespace Shardel {

/// Centre and radius.
struct SimpleSphere {
    engine::Vector3 centerPoint;  ///< voxel coordinates
    float radius = 0;             ///< voxel units

    SimpleSphere() = default;
    SimpleSphere(engine::Vector3 center, float r) : centerPoint(center), radius(r) {}
    /// True when the squared distance from the centre is at most radius squared.
    bool IsInsideSphere(engine::Vector3 point) const {
        return (point - centerPoint).SqrMagnitude() <= radius * radius;
    }
};

}  // namespace Shardel
