#pragma once
// The Normal mesh job: one work item per axis (0 = x, 1 = y, 2 = z). Each item builds the face mask of every
// plane of its axis and merges it greedily (GreedyFaces.h); each quad takes a slot of the shared quad buffer
// with an atomic fetch-and-add on `quadIndex`.
//
// Threading: Execute runs on worker threads, several items at once when scheduled in parallel. It reads only
// `blocks` and writes only the quad slots it claimed and `quadIndex`. The buffers belong to the builder, which
// reads them only after the job completed. A claim beyond the buffer is counted but not written, so the builder
// can see an overflow instead of memory being overrun.

#include <atomic>
#include <span>

#include "engine/math/Vector3Int.h"
#include "voxel/jobs/MeshQuad.h"
#include "voxel/jobs/TempBlock.h"

namespace Shardel {

/// Job record of MeshBuilder.
struct VoxelRenderJob {
    std::span<MeshQuad> quads;             ///< the quad buffer, claimed slot by slot
    std::atomic<int>* quadIndex = nullptr;  ///< number of quads claimed
    std::span<const TempBlock> blocks;     ///< the input cells, read only
    engine::Vector3Int chunkSize;          ///< X, Y, Z

    /// Number of work items: one per axis.
    static int ItemCount(engine::Vector3Int) { return 3; }

    /// Meshes every plane of axis `axis`.
    void Execute(int axis) const;
    /// The input cell at `position`.
    const TempBlock& GetBlock(engine::Vector3Int position) const;
    /// Claims a slot and writes the quad into it.
    void AddToMesh(engine::Vector3 bottomLeft, engine::Vector3 topLeft, engine::Vector3 topRight,
                   engine::Vector3 bottomRight, const TempBlock& mask) const;
};

/// Writes a quad into the slot it claims from `counter`; a slot beyond `quads` is counted only.
void ClaimQuadSlot(std::span<MeshQuad> quads, std::atomic<int>& counter, engine::Vector3 bottomLeft,
                   engine::Vector3 topLeft, engine::Vector3 topRight, engine::Vector3 bottomRight,
                   const TempBlock& mask);

/// The calling thread's scratch mask of at least `length` cells (kept between jobs, so meshing allocates once
/// per thread and grid size).
TempBlock* ScratchMask(int length);

}  // namespace Shardel
