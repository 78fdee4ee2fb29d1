/*
 * Flattens a voxel grid into the cell array the mesh jobs take, reusing the caller's buffer as
 * long as its length fits.
 */
#include "voxel/shardel/CullVoxels.h"

namespace Shardel {

void CullVoxels(const VoxelData& chunk, NativeArray<TempBlock>& result) {
    const int n = chunk.Length();
    if (result.Length() != n) result = NativeArray<TempBlock>(n, result.Kind(), false);
    const Voxel* src = chunk.Blocks->data();
    TempBlock* dst = result.Data();
    for (int i = 0; i < n; ++i) dst[i] = src[i].active ? TempBlock(src[i].color, 1, 0) : TempBlock();
}

}  // namespace Shardel
