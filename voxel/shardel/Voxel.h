#pragma once
// One cell of a voxel grid: its colour (0..1 per channel, alpha always 1 when made from a 0..255 colour) and
// whether it exists.

#include "engine/math/Color.h"

namespace Shardel {

/// A grid cell.
struct Voxel {
    engine::Color color{0, 0, 0, 1};  ///< the voxel's colour, channels 0..1
    bool active = false;              ///< the voxel exists: it is drawn, collides and can be removed

    Voxel() = default;
    /// From a colour with channels 0..255: each of r, g, b truncated, taken modulo 256 and divided by 255;
    /// alpha is 1 whatever was given.
    Voxel(engine::Color color255, bool isActive);

    /// The removed voxel: black, alpha 1, inactive.
    static Voxel Removed() { return Voxel(); }
};

}  // namespace Shardel
