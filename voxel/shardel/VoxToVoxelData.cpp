/*
 * Converts a VOX model in two steps: ModelVoxels and ModelSize read the records and dimensions
 * from the file, then the span overload of GenerateVoxelData places them in a grid. Colours stay
 * in 0..255 until the Voxel constructor scales them as each cell is written.
 */
#include "voxel/shardel/VoxToVoxelData.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace Shardel {

namespace {
engine::Vector3Int RoundedSize(engine::Vector3 size) {
    return {engine::Mathf::RoundToInt(size.x), engine::Mathf::RoundToInt(size.y), engine::Mathf::RoundToInt(size.z)};
}
}  // namespace

std::optional<VoxelData> VoxToVoxelData::GenerateVoxelData(engine::Vector3 size,
                                                           std::span<const FragmentVoxel> voxels) {
    const engine::Vector3Int s = RoundedSize(size);
    // Negative axes become 0, which gives a grid without cells.
    VoxelData data(engine::Vector3Int(s.x < 0 ? 0 : s.x, s.y < 0 ? 0 : s.y, s.z < 0 ? 0 : s.z));
    for (size_t i = 0; i < voxels.size(); ++i) {
        const engine::Vector3& p = voxels[i].Position;
        // The cast cuts toward zero: 2.9 becomes 2, and -0.5 becomes 0 and so passes the lower
        // bound.
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), z = static_cast<int>(p.z);
        if (!data.Contains(x, y, z)) {
            engine::Log::Warning(engine::Format("Error sorting Voxel Array! \\n Voxel: {0}, Array Position: {1}/{2}/{3}",
                                                {static_cast<long long>(i), x, y, z}) +
                                 "Position outside the model's grid.");
            // One voxel outside the grid rejects the whole model; the cells filled so far are
            // dropped with the local grid.
            return std::nullopt;
        }
        data[data.Index(x, y, z)] = Voxel(voxels[i].Color, true);
    }
    return data;
}

std::optional<VoxelData> VoxToVoxelData::GenerateVoxelData(const engine::VoxFile& file, int model) {
    std::vector<FragmentVoxel> voxels = ModelVoxels(file, model);
    // An index outside the file's models yields no voxels and a zero size, so the result is an
    // empty grid, not nullopt.
    return GenerateVoxelData(ModelSize(file, model), voxels);
}

std::vector<FragmentVoxel> VoxToVoxelData::ModelVoxels(const engine::VoxFile& file, int model) {
    std::vector<FragmentVoxel> out;
    if (model < 0 || model >= static_cast<int>(file.models.size())) return out;
    const engine::VoxModel& m = file.models[static_cast<size_t>(model)];
    out.reserve(m.voxels.size());
    for (const engine::VoxVoxel& v : m.voxels) {
        const engine::VoxColor c = file.ColorOf(v.colorIndex);
        out.emplace_back(engine::Vector3(v.x, v.y, v.z), engine::Vector3::zero, engine::Color(c.r, c.g, c.b, c.a));
    }
    return out;
}

engine::Vector3 VoxToVoxelData::ModelSize(const engine::VoxFile& file, int model) {
    if (model < 0 || model >= static_cast<int>(file.models.size())) return engine::Vector3::zero;
    const engine::VoxModel& m = file.models[static_cast<size_t>(model)];
    return {static_cast<float>(m.sizeX), static_cast<float>(m.sizeY), static_cast<float>(m.sizeZ)};
}

// x runs fastest, then y, then z; size.z plays no part. Position (1, 2, 3) in size (4, 5, 6) gives
// 1 + (2 + 3 * 5) * 4 = 69.
int VoxToVoxelData::To1D(engine::Vector3 position, engine::Vector3 size) {
    return static_cast<int>(position.x + (position.y + position.z * size.y) * size.x);
}

}  // namespace Shardel
