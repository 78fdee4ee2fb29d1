#pragma once
// Chooses, on a worker thread, the pre-computed fragments nearest a hit point (FragmentJob): up to `getCount`
// slot numbers of the fragment table, nearest first, ties to the lower number, -1 filling the rest. Empty or
// destroyed slots, and slots marked as not selectable, are never chosen. Fragment positions are those at the
// time the builder is made.
// One builder per selection: made (job running), GetFragments, Dispose.
// Threading: main thread (the job runs on one worker).

#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/FragmentJob.h"
#include "voxel/jobs/NativeArray.h"

namespace Shardel {

/// A running selection of pre-computed fragments.
class FragmentBuilder {
public:
    FragmentJob fragmentJob;   ///< the job record (its buffers belong to this builder)
    engine::JobHandle handle;  ///< the scheduled job

    /// Starts the selection over table `frag`; `selectable`, when given, holds 1 for each slot that may be chosen.
    FragmentBuilder(const std::vector<engine::Ref<engine::Transform>>& frag, int getCount, engine::Vector3 targetPoint,
                    std::span<const uint8_t> selectable = {});
    FragmentBuilder(const FragmentBuilder&) = delete;
    FragmentBuilder& operator=(const FragmentBuilder&) = delete;
    ~FragmentBuilder() { Dispose(); }

    /// Waits for the job and returns the choice (getCount entries); after Dispose every entry is -1.
    std::vector<int> GetFragments();
    /// Waits for the job and releases the buffers still held; safe to call again.
    void Dispose();

private:
    NativeArray<engine::Vector3> positions;
    NativeArray<uint8_t> usable;
    NativeArray<int> outputIndex;
    int count = 0;
};

}  // namespace Shardel
