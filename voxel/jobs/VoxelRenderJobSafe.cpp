/*
 * Meshes the whole grid in one sequential pass, so quads come out in a fixed order: by axis, then
 * by plane. Each merged rectangle goes through AddToMesh straight into the final vertex, colour,
 * uv and index lists.
 */
#include "voxel/jobs/VoxelRenderJobSafe.h"

#include "voxel/jobs/GreedyFaces.h"
#include "voxel/jobs/QuadLayout.h"
#include "voxel/jobs/VoxelRenderJob.h"

namespace Shardel {

const TempBlock& VoxelRenderJobSafe::GetBlock(engine::Vector3Int position) const {
    return GreedyFaces::Cell(blocks, modelSize, position.x, position.y, position.z);
}

void VoxelRenderJobSafe::AddToMesh(engine::Vector3 bottomLeft, engine::Vector3 topLeft, engine::Vector3 topRight,
                                   engine::Vector3 bottomRight, const TempBlock& mask) const {
    // The old sizes are the write positions and must be read before the lists grow. Starting from
    // empty lists, the third quad gets v = 8 and t = 12, and its indices count from vertex 8.
    const size_t v = vertices->size(), t = triangles->size();
    vertices->resize(v + QuadLayout::kVertices);
    colors->resize(v + QuadLayout::kVertices);
    uvs->resize(v + QuadLayout::kVertices);
    triangles->resize(t + QuadLayout::kIndices);
    QuadLayout::Write(bottomLeft, topLeft, topRight, bottomRight, mask, static_cast<uint32_t>(v),
                      vertices->data() + v, colors->data() + v, uvs->data() + v, triangles->data() + t);
}

void VoxelRenderJobSafe::Execute() const {
    // Sized once for the largest plane of the three axes, so the pointer holds for the whole loop.
    TempBlock* mask = ScratchMask(GreedyFaces::MaxMaskLength(modelSize));
    auto emit = [this](engine::Vector3 bl, engine::Vector3 tl, engine::Vector3 tr, engine::Vector3 br,
                       const TempBlock& face) { AddToMesh(bl, tl, tr, br, face); };
    for (int d = 0; d < 3; ++d)
        for (int p = -1; p < modelSize[d]; ++p) {
            GreedyFaces::BuildMask(blocks, modelSize, d, p, mask);
            GreedyFaces::Merge(modelSize, d, p, mask, emit);
        }
}

}  // namespace Shardel
