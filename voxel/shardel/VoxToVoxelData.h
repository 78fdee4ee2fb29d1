#pragma once
// Turns a model of a VOX file into a voxel grid. The reader's voxels come as FragmentVoxel records (cell as
// position, palette colour 0..255); the grid takes the file's own axes (x, y, z with z up in the file), which the
// voxel object's mesh child turns upright (see voxel/shardel/README.md).
// Threading: pure (apart from the log); any thread.

#include <optional>
#include <span>
#include <vector>

#include "engine/io/VoxFile.h"
#include "engine/math/Vector3.h"
#include "voxel/shardel/FragmentVoxel.h"
#include "voxel/shardel/VoxelData.h"

namespace Shardel {

class VoxToVoxelData {
public:
    VoxToVoxelData() = delete;

    /// The grid of a model of `size` (rounded per axis, halves to even) with `voxels` in reader order: each
    /// position truncated to a cell, later voxels replacing earlier ones. A voxel outside the grid writes the
    /// "Error sorting Voxel Array!" warning and gives nullopt.
    [[nodiscard]] static std::optional<VoxelData> GenerateVoxelData(engine::Vector3 size,
                                                                    std::span<const FragmentVoxel> voxels);
    /// The same for model `model` of a file.
    [[nodiscard]] static std::optional<VoxelData> GenerateVoxelData(const engine::VoxFile& file, int model);

    /// The voxels of model `model` as the reader gives them (cell positions, palette colours 0..255).
    static std::vector<FragmentVoxel> ModelVoxels(const engine::VoxFile& file, int model);
    /// The size of model `model` as three floats.
    static engine::Vector3 ModelSize(const engine::VoxFile& file, int model);

    /// x + (y + z * size.y) * size.x in floating point, truncated.
    static int To1D(engine::Vector3 position, engine::Vector3 size);
};

}  // namespace Shardel
