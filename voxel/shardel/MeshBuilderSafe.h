#pragma once
// The Safe mesh builder: one job doing the three axes in turn (VoxelRenderJobSafe) and appending to growable
// lists, so it needs no size estimate. The lists become the mesh's arrays without a copy.
// One builder per mesh: StartMeshDrawing, IsCompleted once per frame, GetVoxelObject, Dispose.
// Threading: main thread (the job runs on one worker).

#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/Allocator.h"
#include "voxel/jobs/NativeArray.h"
#include "voxel/jobs/VoxelRenderJobSafe.h"
#include "voxel/shardel/VoxelData.h"

namespace Shardel {

/// Safe mesh builder.
class MeshBuilderSafe {
public:
    VoxelRenderJobSafe greedyJob;  ///< the job record (its lists belong to this builder)
    engine::JobHandle handle;      ///< the scheduled job

    MeshBuilderSafe() = default;
    MeshBuilderSafe(const MeshBuilderSafe&) = delete;
    MeshBuilderSafe& operator=(const MeshBuilderSafe&) = delete;
    ~MeshBuilderSafe() { Dispose(); }

    /// Copies `chunk` and schedules the job; the grid may change once this returns. Started once.
    void StartMeshDrawing(const VoxelData& chunk, Allocator allocator);
    /// True once the job has finished; never waits.
    bool IsCompleted() const { return handle.IsCompleted(); }
    /// Waits for the job, releases the input and builds the mesh here; none when never started, disposed or
    /// failed.
    [[nodiscard]] std::shared_ptr<engine::Mesh> GetVoxelObject(bool use32BitInt);
    /// Waits for the job and releases what is still held; safe to call again.
    void Dispose();

private:
    std::shared_ptr<engine::Mesh> BuildMesh(bool use32BitInt);

    NativeArray<TempBlock> blocks;
    std::vector<engine::Vector3> vertices;
    std::vector<uint32_t> triangles;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color> colors;
    bool started = false;
    bool holdsOutput = false;
};

}  // namespace Shardel
