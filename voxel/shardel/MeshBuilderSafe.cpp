/*
 * Builds a mesh through a single job that fills this builder's own lists. StartMeshDrawing copies
 * the culled voxels and schedules the job, and GetVoxelObject waits and moves the lists into the
 * mesh. `holdsOutput` is true from the start until the lists are handed over or released, so a
 * mesh can be taken only once.
 */
#include "voxel/shardel/MeshBuilderSafe.h"

#include <exception>

#include "engine/jobs/JobSystem.h"
#include "voxel/shardel/CullVoxels.h"
#include "voxel/shardel/VoxelMeshAssembly.h"

namespace Shardel {

void MeshBuilderSafe::StartMeshDrawing(const VoxelData& chunk, Allocator allocator) {
    if (started) return;
    started = true;
    holdsOutput = true;
    blocks = NativeArray<TempBlock>(chunk.Length(), allocator, false);
    CullVoxels(chunk, blocks);
    // The job writes through these pointers, so the lists must stay in place and untouched until
    // the handle completes.
    greedyJob.vertices = &vertices;
    greedyJob.triangles = &triangles;
    greedyJob.uvs = &uvs;
    greedyJob.colors = &colors;
    greedyJob.blocks = blocks.Span();
    greedyJob.modelSize = chunk.Size;
    const VoxelRenderJobSafe job = greedyJob;
    handle = engine::JobSystem::Schedule([job] { job.Execute(); });
}

std::shared_ptr<engine::Mesh> MeshBuilderSafe::GetVoxelObject(bool use32BitInt) {
    if (!started || !holdsOutput) return nullptr;
    handle.Complete();
    blocks.Dispose();
    return BuildMesh(use32BitInt);
}

std::shared_ptr<engine::Mesh> MeshBuilderSafe::BuildMesh(bool use32BitInt) {
    // Cleared before the attempt, so a failed build is not retried on moved-from lists.
    holdsOutput = false;
    try {
        return VoxelMeshAssembly::Make(std::move(vertices), std::move(triangles), std::move(colors), std::move(uvs),
                                       use32BitInt);
    } catch (const std::exception& e) {
        VoxelMeshAssembly::LogBuildError(e.what());
        return nullptr;
    }
}

void MeshBuilderSafe::Dispose() {
    handle.Complete();
    blocks.Dispose();
    if (holdsOutput) {
        holdsOutput = false;
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<engine::Vector3>().swap(vertices);
        std::vector<uint32_t>().swap(triangles);
        std::vector<engine::Vector2>().swap(uvs);
        std::vector<engine::Color>().swap(colors);
    }
}

}  // namespace Shardel
