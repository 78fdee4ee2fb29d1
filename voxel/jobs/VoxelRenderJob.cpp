/*
 * Turns the planes of one axis into quads: Execute builds each plane's mask in a per-thread
 * buffer, merges it and passes the rectangles through AddToMesh to ClaimQuadSlot. Parallel items
 * share the quad buffer and its counter, so the order of the quads depends on scheduling.
 */
#include "voxel/jobs/VoxelRenderJob.h"

#include <new>
#include <vector>

#include "voxel/jobs/GreedyFaces.h"

namespace Shardel {

// A later call on the same thread that asks for more cells may move the buffer. Old contents
// remain, which is harmless because BuildMask writes every cell it covers.
TempBlock* ScratchMask(int length) {
    thread_local std::vector<TempBlock> mask;
    if (static_cast<int>(mask.size()) < length) mask.resize(static_cast<size_t>(length));
    return mask.data();
}

void ClaimQuadSlot(std::span<MeshQuad> quads, std::atomic<int>& counter, engine::Vector3 bottomLeft,
                   engine::Vector3 topLeft, engine::Vector3 topRight, engine::Vector3 bottomRight,
                   const TempBlock& mask) {
    // Relaxed order still gives each claim its own number, but it publishes no quad data; readers
    // depend on the job's completion for that.
    const int slot = counter.fetch_add(1, std::memory_order_relaxed);
    if (slot < 0 || static_cast<size_t>(slot) >= quads.size()) return;
    new (&quads[static_cast<size_t>(slot)]) MeshQuad(bottomLeft, topLeft, topRight, bottomRight, mask);
}

const TempBlock& VoxelRenderJob::GetBlock(engine::Vector3Int position) const {
    return GreedyFaces::Cell(blocks, chunkSize, position.x, position.y, position.z);
}

void VoxelRenderJob::AddToMesh(engine::Vector3 bottomLeft, engine::Vector3 topLeft, engine::Vector3 topRight,
                               engine::Vector3 bottomRight, const TempBlock& mask) const {
    ClaimQuadSlot(quads, *quadIndex, bottomLeft, topLeft, topRight, bottomRight, mask);
}

void VoxelRenderJob::Execute(int axis) const {
    if (axis < 0 || axis > 2) return;
    TempBlock* mask = ScratchMask(GreedyFaces::MaskLength(chunkSize, axis));
    auto emit = [this](engine::Vector3 bl, engine::Vector3 tl, engine::Vector3 tr, engine::Vector3 br,
                       const TempBlock& face) { AddToMesh(bl, tl, tr, br, face); };
    for (int p = -1; p < chunkSize[axis]; ++p) {
        GreedyFaces::BuildMask(blocks, chunkSize, axis, p, mask);
        GreedyFaces::Merge(chunkSize, axis, p, mask, emit);
    }
}

}  // namespace Shardel
