/*
 * Turns a fragment's voxel list into a compact grid of its own. Build shifts the list to the
 * origin, sizes the grid from the shifted positions and then writes each voxel to its cell, so the
 * three steps depend on that order.
 */
#include "voxel/shardel/FragmentGrid.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Shardel {

engine::Vector3 FragmentGrid::GetMinV3(std::span<const FragmentVoxel> data) {
    if (data.empty()) return engine::Vector3::zero;
    engine::Vector3 m = data[0].Position;
    for (const FragmentVoxel& v : data) m = engine::Vector3::Min(m, v.Position);
    return m;
}

engine::Vector3Int FragmentGrid::GetLength(const std::vector<FragmentVoxel>& data) {
    // Starting at 1 sets the two-cell minimum: a largest coordinate of 0 gives length 2, and 4
    // gives 5.
    engine::Vector3Int l(1, 1, 1);
    for (const FragmentVoxel& v : data)
        for (int a = 0; a < 3; ++a)
            if (v.Position[a] > static_cast<float>(l[a])) l[a] = static_cast<int>(v.Position[a]);
    return l + engine::Vector3Int(1, 1, 1);
}

VoxelData FragmentGrid::Build(std::vector<FragmentVoxel>& data, engine::Vector3Int& length) {
    // Taken before the loop, since the loop overwrites the positions it is computed from.
    const engine::Vector3 m = GetMinV3(data);
    for (FragmentVoxel& v : data) {
        v.Position = v.Position - m;
        v.GlobalPosition = engine::Vector3::zero;
    }
    length = GetLength(data);
    VoxelData grid(length);
    const int cells = grid.Length();
    for (size_t i = 0; i < data.size(); ++i) {
        const engine::Vector3& p = data[i].Position;
        // x + (y + z * Y) * X in 64 bits: cell (1, 1, 1) in a grid of length (3, 2, 2) gives 1 +
        // (1 + 1 * 2) * 3 = 10.
        const long long index = static_cast<long long>(std::floor(p.x)) +
                                (static_cast<long long>(std::floor(p.y)) +
                                 static_cast<long long>(std::floor(p.z)) * length.y) * length.x;
        if (index < 0 || index >= cells) {
            engine::Log::Error("Error: Position {0}, Final Index {1}, Data Index {2}, Final Length {3}", p, index,
                               static_cast<long long>(i), cells);
            continue;
        }
        grid[static_cast<int>(index)] = Voxel(data[i].Color, true);
    }
    return grid;
}

}  // namespace Shardel
