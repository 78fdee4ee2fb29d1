#pragma once
// One voxel of a fragment or collapse list: its cell as a position, a global position that is always zero here,
// and its colour with channels 0..255.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"

namespace Shardel {

struct Voxel;

/// A listed voxel.
struct FragmentVoxel {
    engine::Vector3 Position;        ///< voxel coordinates
    engine::Vector3 GlobalPosition;  ///< always (0, 0, 0)
    engine::Color Color;             ///< channels 0..255

    FragmentVoxel() = default;
    FragmentVoxel(engine::Vector3 position, engine::Vector3 globalPosition, engine::Color color255)
        : Position(position), GlobalPosition(globalPosition), Color(color255) {}
    /// From a grid voxel at `cell`: colour (r, g, b) * 255 with alpha 255.
    static FragmentVoxel FromGrid(engine::Vector3Int cell, const Voxel& voxel);
};

}  // namespace Shardel
