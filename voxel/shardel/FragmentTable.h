#pragma once
// The run-time computation of a fragment table: from the start voxel of the next fragment (FragmentSeedSearch),
// a sphere of a radius drawn from [min, max] takes every still unclaimed active voxel inside it, in index order,
// until no voxel is left. The fragment list files of the package hold tables computed this way (tools/make_models).
// Threading: main thread (it draws from the global random source).

#include <optional>
#include <string>
#include <vector>

#include "voxel/shardel/VoxelData.h"

namespace Shardel {

class FragmentTable {
public:
    FragmentTable() = delete;

    /// The fragments of `grid` (each a list of grid indices), or nullopt when their number reaches the number of
    /// cells of the grid.
    [[nodiscard]] static std::optional<std::vector<std::vector<int>>> Compute(const VoxelData& grid, float radiusMin,
                                                                            float radiusMax);
    /// The text of a fragment list file: fragments separated by ";", indices by ",".
    static std::string ToText(const std::vector<std::vector<int>>& fragments);
};

}  // namespace Shardel
