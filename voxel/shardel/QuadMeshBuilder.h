#pragma once
// The common part of MeshBuilder and MeshBuilderParallel: both copy the grid into an input buffer, let a job
// write quads into one fixed quad buffer through an atomic slot counter, and turn the quads into a mesh on the
// main thread. They differ only in how the job's work is cut into items (the Job type and its item count).
//
// The quad buffer holds the larger of the caller's size hint (meshIndexes[0] / 4, rounded up) and the most
// quads the grid can give (one per face position, 3 * N plus the three outer planes), so no grid can run past
// it; only the slots written are committed as memory. Should the counter still pass the buffer, the build is
// reported as failed instead of writing past it.
//
// Threading: StartMeshDrawing, IsCompleted, GetVoxelObject and Dispose run on the main thread; the job runs on
// workers and touches only the buffers handed to it; the main thread reads them after the job completed.

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/jobs/Allocator.h"
#include "voxel/jobs/GreedyFaces.h"
#include "voxel/jobs/MeshQuad.h"
#include "voxel/jobs/NativeArray.h"
#include "voxel/jobs/QuadLayout.h"
#include "voxel/jobs/TempBlock.h"
#include "voxel/shardel/CullVoxels.h"
#include "voxel/shardel/VoxelData.h"
#include "voxel/shardel/VoxelMeshAssembly.h"

namespace Shardel {

namespace detail {

template <class Job, int BatchSize>
class QuadMeshBuilder {
public:
    Job greedyJob;             ///< the job record (its buffers belong to this builder)
    engine::JobHandle handle;  ///< the scheduled job

    QuadMeshBuilder() = default;
    QuadMeshBuilder(const QuadMeshBuilder&) = delete;
    QuadMeshBuilder& operator=(const QuadMeshBuilder&) = delete;
    ~QuadMeshBuilder() { Dispose(); }

    /// Copies `chunk`, allocates the quad buffer and schedules the job (in parallel batches with `parallel`,
    /// else in order on one worker). The grid may change once this returns. A builder is started once.
    void StartMeshDrawing(const VoxelData& chunk, std::array<int, 4> meshIndexes, Allocator allocator, bool parallel) {
        if (started) return;
        started = true;
        blocks = NativeArray<TempBlock>(chunk.Length(), allocator, false);
        CullVoxels(chunk, blocks);
        const long long hint = (static_cast<long long>(meshIndexes[0]) + 3) / 4;
        const long long capacity = std::max(hint, GreedyFaces::MaxQuads(chunk.Size));
        quads = NativeArray<MeshQuad>(static_cast<int>(std::min<long long>(capacity, kMaxQuadSlots)), allocator, false);
        quadIndex.store(0, std::memory_order_relaxed);
        greedyJob.quads = quads.Span();
        greedyJob.quadIndex = &quadIndex;
        greedyJob.blocks = blocks.Span();
        greedyJob.chunkSize = chunk.Size;
        const Job job = greedyJob;
        const int items = Job::ItemCount(chunk.Size);
        if (parallel)
            handle = engine::JobSystem::ScheduleParallelFor(items, BatchSize, [job](int i) { job.Execute(i); });
        else
            handle = engine::JobSystem::ScheduleSequential(items, [job](int i) { job.Execute(i); });
    }

    /// True once the job has finished; never waits.
    bool IsCompleted() const { return handle.IsCompleted(); }

    /// Waits for the job, releases the input and builds the mesh here. None when the builder was never started,
    /// was disposed, or the build failed.
    [[nodiscard]] std::shared_ptr<engine::Mesh> GetVoxelObject(bool use32BitInt) {
        if (!started || !quads.IsCreated()) return nullptr;
        handle.Complete();
        blocks.Dispose();
        return BuildMesh(use32BitInt);
    }

    /// Waits for the job and releases every buffer still held; safe to call again.
    void Dispose() {
        handle.Complete();
        blocks.Dispose();
        quads.Dispose();
    }

    /// Quads the job claimed (after completion).
    int QuadCount() const { return quadIndex.load(std::memory_order_acquire); }
    /// Slots of the quad buffer.
    int QuadCapacity() const { return quads.Length(); }

    /// Most slots a quad buffer may have.
    static constexpr long long kMaxQuadSlots = 0x7fffffffLL / 2;

private:
    std::shared_ptr<engine::Mesh> BuildMesh(bool use32BitInt) {
        try {
            const int claimed = quadIndex.load(std::memory_order_acquire);
            if (claimed > quads.Length()) {
                quads.Dispose();
                VoxelMeshAssembly::LogBuildError("the quad buffer is smaller than the quads of the grid");
                return nullptr;
            }
            const size_t count = static_cast<size_t>(claimed);
            std::vector<engine::Vector3> vertices(count * QuadLayout::kVertices);
            std::vector<engine::Color> colors(count * QuadLayout::kVertices);
            std::vector<engine::Vector2> uvs(count * QuadLayout::kVertices);
            std::vector<uint32_t> triangles(count * QuadLayout::kIndices);
            for (size_t k = 0; k < count; ++k) {
                const MeshQuad& q = quads[static_cast<int>(k)];
                const size_t v = k * QuadLayout::kVertices;
                QuadLayout::Write(q.bottomLeft, q.topLeft, q.topRight, q.bottomRight, q.mask, static_cast<uint32_t>(v),
                                  vertices.data() + v, colors.data() + v, uvs.data() + v,
                                  triangles.data() + k * QuadLayout::kIndices);
            }
            quads.Dispose();
            return VoxelMeshAssembly::Make(std::move(vertices), std::move(triangles), std::move(colors), std::move(uvs),
                                           use32BitInt);
        } catch (const std::exception& e) {
            quads.Dispose();
            VoxelMeshAssembly::LogBuildError(e.what());
            return nullptr;
        }
    }

    NativeArray<TempBlock> blocks;
    NativeArray<MeshQuad> quads;
    std::atomic<int> quadIndex{0};
    bool started = false;
};

}  // namespace detail
}  // namespace Shardel
