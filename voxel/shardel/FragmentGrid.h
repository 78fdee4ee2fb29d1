#pragma once
// The small grid of a fragment: its voxel list moved to start at the origin, in a grid one cell larger than the
// largest coordinate (at least 2 cells per axis).
// Threading: pure (apart from the log); any thread.

#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/shardel/FragmentVoxel.h"
#include "voxel/shardel/VoxelData.h"

namespace Shardel {

class FragmentGrid {
public:
    FragmentGrid() = delete;

    /// Component-wise minimum of the positions; (0, 0, 0) for an empty list.
    static engine::Vector3 GetMinV3(std::span<const FragmentVoxel> data);
    /// (1, 1, 1), raised per axis to the truncated largest coordinate, plus (1, 1, 1).
    static engine::Vector3Int GetLength(const std::vector<FragmentVoxel>& data);
    /// Rewrites `data` in place (positions minus their minimum, global positions zero), sets `length` and returns
    /// the grid with each listed voxel (later ones replacing earlier ones). A voxel whose cell falls outside the
    /// grid writes an error and is left out.
    static VoxelData Build(std::vector<FragmentVoxel>& data, engine::Vector3Int& length);
};

}  // namespace Shardel
