#pragma once
// The Fast mesh builder: one job item per plane (VoxelRenderJobParallel), X + Y + Z + 3 items, run in batches
// of 64 consecutive planes on several workers with `parallel`; quads in one fixed buffer shared through an
// atomic slot counter (QuadMeshBuilder.h). The quads of a parallel build come in scheduling order: the mesh is
// the same up to the order of its quads.
// Threading: main thread (the job runs on workers).

#include "voxel/jobs/VoxelRenderJobParallel.h"
#include "voxel/shardel/QuadMeshBuilder.h"

namespace Shardel {

/// Fast mesh builder.
class MeshBuilderParallel : public detail::QuadMeshBuilder<VoxelRenderJobParallel, 64> {};

}  // namespace Shardel
