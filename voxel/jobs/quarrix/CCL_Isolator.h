#pragma once
// The labelling job object: copies a grid and labels its parts on a worker (see CCL_Job).
// Threading: main thread; the job runs on one worker over this object's buffers.

#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/CCL_Job.h"
#include "voxel/jobs/quarrix/VoxelJob.h"

namespace Quarrix {

class CCL_Isolator : public VoxelJob, public IVoxIsolation {
public:
    /// Buffers for `data`'s size, anchored at `origin`.
    CCL_Isolator(IsolationOrigin origin, const Data::VoxelData& data);
    ~CCL_Isolator() override;

    /// Copies the grid and schedules the labelling; nothing after Dispose.
    void Begin(const Data::VoxelData& data) override;
    bool IsFinished() const override { return handle.IsCompleted(); }
    const LabelBuffer& GetResults() override;
    void Dispose() override { VoxelJob::Dispose(); }
    void DisposeAll() override;

    CCL_Job cclJob;
    engine::JobHandle handle;
    NativeArray<Data::Voxel> voxelNative;
    LabelBuffer labelingNative;

private:
    NativeArray<uint32_t> parent;
    NativeArray<uint8_t> anchored;
};

}  // namespace Quarrix
