/*
 * Meshes a single plane per work item: Execute decodes the item number into an axis and a plane,
 * then builds and merges that plane's mask in the worker's scratch buffer. Quads from all items
 * meet in one buffer through ClaimQuadSlot.
 */
#include "voxel/jobs/VoxelRenderJobParallel.h"

#include "voxel/jobs/GreedyFaces.h"
#include "voxel/jobs/VoxelRenderJob.h"

namespace Shardel {

const TempBlock& VoxelRenderJobParallel::GetBlock(engine::Vector3Int position) const {
    return GreedyFaces::Cell(blocks, chunkSize, position.x, position.y, position.z);
}

void VoxelRenderJobParallel::AddToMesh(engine::Vector3 bottomLeft, engine::Vector3 topLeft,
                                       engine::Vector3 topRight, engine::Vector3 bottomRight,
                                       const TempBlock& mask) const {
    ClaimQuadSlot(quads, *quadIndex, bottomLeft, topLeft, topRight, bottomRight, mask);
}

void VoxelRenderJobParallel::Execute(int item) const {
    const int X = chunkSize.x, Y = chunkSize.y;
    int axis, plane;
    // With X = 4 and Y = 3, items 0 to 4 are x planes -1 to 3, items 5 to 8 are y planes -1 to 2,
    // and item 9 is z plane -1.
    if (item < X + 1) {
        axis = 0;
        plane = item - 1;
    } else if (item < X + Y + 2) {
        axis = 1;
        plane = item - X - 2;
    } else {
        axis = 2;
        plane = item - X - Y - 3;
    }
    if (item < 0 || plane >= chunkSize[axis]) return;
    TempBlock* mask = ScratchMask(GreedyFaces::MaskLength(chunkSize, axis));
    GreedyFaces::BuildMask(blocks, chunkSize, axis, plane, mask);
    GreedyFaces::Merge(chunkSize, axis, plane, mask,
                       [this](engine::Vector3 bl, engine::Vector3 tl, engine::Vector3 tr, engine::Vector3 br,
                              const TempBlock& face) { AddToMesh(bl, tl, tr, br, face); });
}

}  // namespace Shardel
