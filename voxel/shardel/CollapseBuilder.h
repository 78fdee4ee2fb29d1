#pragma once
// Runs the collapse piece search (CollapseJob) over a copy of a grid's activity flags on a worker thread.
// One builder per pass: made (job running), IsCompleted once per frame, GetResult, Dispose.
// Threading: main thread (the job runs on one worker).

#include <vector>

#include "engine/jobs/JobHandle.h"
#include "engine/math/Vector3.h"
#include "voxel/jobs/NativeArray.h"
#include "voxel/shardel/CollapseJob.h"

namespace Shardel {

/// A running collapse piece search.
class CollapseBuilder {
public:
    CollapseJob collapseJob;   ///< the job record (its buffers belong to this builder)
    engine::JobHandle handle;  ///< the scheduled job

    /// Counts the flags equal to 1, copies them and schedules the search; the size is truncated to integers.
    CollapseBuilder(const std::vector<int>& voxels, engine::Vector3 size);
    CollapseBuilder(const CollapseBuilder&) = delete;
    CollapseBuilder& operator=(const CollapseBuilder&) = delete;
    ~CollapseBuilder() { Dispose(); }

    /// True once the job has finished; never waits.
    bool IsCompleted() const { return handle.IsCompleted(); }
    /// Waits for the job and returns a copy of the result (empty after Dispose).
    std::vector<int> GetResult();
    /// Waits for the job and frees the buffers still held; safe to call again.
    void Dispose();

private:
    NativeArray<int> voxels;
    NativeArray<int> sorted;
    NativeArray<unsigned char> seen;
    int resultLength = 0;
};

}  // namespace Shardel
