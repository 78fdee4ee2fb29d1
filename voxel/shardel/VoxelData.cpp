/*
 * Builds, flattens and clones voxel grids; DeepCopy gives the clone its own array, while a plain
 * copy keeps sharing one.
 */
#include "voxel/shardel/VoxelData.h"

namespace Shardel {

VoxelData::VoxelData(engine::Vector3Int size) : Size(size) {
    // Multiplying in 64 bits avoids int overflow; a zero or negative product yields an empty
    // array.
    const long long n = static_cast<long long>(size.x) * size.y * size.z;
    Blocks = std::make_shared<std::vector<Voxel>>(n > 0 ? static_cast<size_t>(n) : 0);
}

std::vector<int> VoxelData::GetVoxels() const {
    std::vector<int> flags(Blocks->size());
    for (size_t i = 0; i < flags.size(); ++i) flags[i] = (*Blocks)[i].active ? 1 : 0;
    return flags;
}

VoxelData VoxelData::DeepCopy() const {
    return VoxelData(Size, std::make_shared<std::vector<Voxel>>(*Blocks));
}

}  // namespace Shardel
