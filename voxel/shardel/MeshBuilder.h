#pragma once
// The Normal mesh builder: one job item per axis (VoxelRenderJob), quads in one fixed buffer shared by the items
// through an atomic slot counter (QuadMeshBuilder.h). With `parallel` the three items run on different workers.
// One builder per mesh: StartMeshDrawing, IsCompleted once per frame, GetVoxelObject, Dispose.
// Threading: main thread (the job runs on workers).

#include "voxel/jobs/VoxelRenderJob.h"
#include "voxel/shardel/QuadMeshBuilder.h"

namespace Shardel {

/// Normal mesh builder.
class MeshBuilder : public detail::QuadMeshBuilder<VoxelRenderJob, 1> {};

}  // namespace Shardel
