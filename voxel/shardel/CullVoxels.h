#pragma once
// The input of the mesh jobs: a grid copied into TempBlock cells.
// Threading: main thread (it reads the live grid).

#include "voxel/jobs/NativeArray.h"
#include "voxel/jobs/TempBlock.h"
#include "voxel/shardel/VoxelData.h"

namespace Shardel {

/// Writes one cell per voxel of `chunk` into `result` (reallocated to the grid's length when it differs): the
/// zero record for an inactive voxel, the colour with `active` 1 and `normal` 0 for an active one.
void CullVoxels(const VoxelData& chunk, NativeArray<TempBlock>& result);

}  // namespace Shardel
