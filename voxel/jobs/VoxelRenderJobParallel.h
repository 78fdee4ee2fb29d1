#pragma once
// The Fast mesh job: one work item per plane, X + Y + Z + 3 items in all. Item m < X + 1 is plane m - 1 of the
// x axis, then the y planes, then the z planes. Quads go into the shared buffer as in VoxelRenderJob.
//
// Threading: as VoxelRenderJob; items of one job run on several workers at once in batches of 64.

#include <atomic>
#include <span>

#include "engine/math/Vector3Int.h"
#include "voxel/jobs/MeshQuad.h"
#include "voxel/jobs/TempBlock.h"

namespace Shardel {

/// Job record of MeshBuilderParallel.
struct VoxelRenderJobParallel {
    std::span<MeshQuad> quads;             ///< the quad buffer, claimed slot by slot
    std::atomic<int>* quadIndex = nullptr;  ///< number of quads claimed
    std::span<const TempBlock> blocks;     ///< the input cells, read only
    engine::Vector3Int chunkSize;          ///< X, Y, Z

    /// Number of work items of a grid: one per plane.
    static int ItemCount(engine::Vector3Int size) { return size.x + size.y + size.z + 3; }

    /// Meshes plane item `item`.
    void Execute(int item) const;
    /// The input cell at `position`.
    const TempBlock& GetBlock(engine::Vector3Int position) const;
    /// Claims a slot and writes the quad into it.
    void AddToMesh(engine::Vector3 bottomLeft, engine::Vector3 topLeft, engine::Vector3 topRight,
                   engine::Vector3 bottomRight, const TempBlock& mask) const;
};

}  // namespace Shardel
