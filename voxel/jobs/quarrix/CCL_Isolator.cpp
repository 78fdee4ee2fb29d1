/*
 * Runs CCL_Job on a worker over buffers that this object owns. Begin copies the grid in and
 * schedules the job; GetResults blocks until it is done and returns the label buffer itself, which
 * the next Begin overwrites.
 */
#include "voxel/jobs/quarrix/CCL_Isolator.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

namespace Quarrix {

CCL_Isolator::CCL_Isolator(IsolationOrigin origin, const Data::VoxelData& data) {
    voxelNative.resize(data.voxels.size());
    labelingNative.resize(data.voxels.size());
    // The job keeps pointers to this object's members, so the object must stay in place while a
    // job runs.
    cclJob = CCL_Job{data.length, &voxelNative, &labelingNative, origin, &parent, &anchored};
}

CCL_Isolator::~CCL_Isolator() { Dispose(); }

void CCL_Isolator::Begin(const Data::VoxelData& data) {
    if (dataDisposed) return;
    // A previous run may still be reading the voxel buffer that is about to be overwritten.
    handle.Complete();
    if (data.voxels.size() != voxelNative.size()) {
        engine::Log::Error("Isolator made for {0} cells was given a grid of {1}", static_cast<int>(voxelNative.size()),
                           static_cast<int>(data.voxels.size()));
        return;
    }
    std::copy(data.voxels.begin(), data.voxels.end(), voxelNative.begin());
    CCL_Job job = cclJob;
    handle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
}

const LabelBuffer& CCL_Isolator::GetResults() {
    handle.Complete();
    return labelingNative;
}

void CCL_Isolator::DisposeAll() {
    // The worker must be finished before its buffers go.
    handle.Complete();
    Release(voxelNative);
    Release(labelingNative);
    Release(parent);
    Release(anchored);
}

}  // namespace Quarrix
