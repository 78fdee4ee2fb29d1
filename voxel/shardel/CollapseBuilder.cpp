/*
 * Copies the activity flags into buffers of its own, so the search can run on a worker without
 * touching the caller's vector.
 */
#include "voxel/shardel/CollapseBuilder.h"

#include <algorithm>
#include <cstring>

#include "engine/jobs/JobSystem.h"

namespace Shardel {

CollapseBuilder::CollapseBuilder(const std::vector<int>& flags, engine::Vector3 size) {
    const int cells = static_cast<int>(flags.size());
    int left = 0;
    for (int f : flags) left += f == 1;
    voxels = NativeArray<int>(cells, Allocator::Persistent, false);
    if (cells > 0) std::memcpy(voxels.Data(), flags.data(), sizeof(int) * static_cast<size_t>(cells));
    // Each active voxel once, and one separator per piece.
    sorted = NativeArray<int>(2 * left, Allocator::Persistent, false);
    seen = NativeArray<unsigned char>(cells, Allocator::Persistent, true);
    collapseJob.voxels = voxels.Span();
    collapseJob.sortedVoxels = sorted.Span();
    // The worker writes the length straight into this object, so the builder must stay in place
    // until the job ends.
    collapseJob.resultLength = &resultLength;
    collapseJob.seen = seen.Span();
    collapseJob.size = {static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.z)};
    collapseJob.left = left;
    const CollapseJob job = collapseJob;
    handle = engine::JobSystem::Schedule([job] { job.Execute(); });
}

std::vector<int> CollapseBuilder::GetResult() {
    handle.Complete();
    // After Dispose resultLength still holds the old count, so the buffer is tested first.
    if (!sorted.IsCreated()) return {};
    return std::vector<int>(sorted.Data(), sorted.Data() + resultLength);
}

void CollapseBuilder::Dispose() {
    // The worker may still be using the buffers, so they are freed only after it ends.
    handle.Complete();
    voxels.Dispose();
    sorted.Dispose();
    seen.Dispose();
}

}  // namespace Shardel
