/*
 * Runs one nearest-fragment selection as a worker job. The constructor reads the transforms into
 * plain position and usable buffers, so the job works from that snapshot and not from scene
 * objects. Both GetFragments and Dispose wait on the handle before they release any buffer.
 */
#include "voxel/shardel/FragmentBuilder.h"

#include "engine/jobs/JobSystem.h"

namespace Shardel {

FragmentBuilder::FragmentBuilder(const std::vector<engine::Ref<engine::Transform>>& frag, int getCount,
                                 engine::Vector3 targetPoint, std::span<const uint8_t> selectable)
    : count(getCount > 0 ? getCount : 0) {
    const int slots = static_cast<int>(frag.size());
    outputIndex = NativeArray<int>(count, Allocator::Persistent, false);
    // Starting at -1 makes a place the job never writes read as no fragment.
    for (int k = 0; k < count; ++k) outputIndex[k] = -1;
    positions = NativeArray<engine::Vector3>(slots, Allocator::Persistent, false);
    usable = NativeArray<uint8_t>(slots, Allocator::Persistent, false);
    for (int s = 0; s < slots; ++s) {
        engine::Transform* t = frag[static_cast<size_t>(s)].Get();
        // Slots past the end of a non-empty `selectable` count as not selectable: with 10 slots
        // and 6 flags, slots 6 to 9 are out.
        const bool ok = t && (selectable.empty() || (static_cast<size_t>(s) < selectable.size() && selectable[static_cast<size_t>(s)]));
        positions[s] = t ? t->Position() : engine::Vector3::zero;
        usable[s] = ok ? 1 : 0;
    }
    fragmentJob.positions = positions.Span();
    fragmentJob.usable = usable.Span();
    fragmentJob.outputIndex = outputIndex.Span();
    fragmentJob.targetPoint = targetPoint;
    fragmentJob.getCount = count;
    // The lambda holds its own copy of the record, but the spans in it still point into this
    // builder's buffers.
    const FragmentJob job = fragmentJob;
    handle = engine::JobSystem::ScheduleSequential(slots, [job](int s) { job.Execute(s); });
}

std::vector<int> FragmentBuilder::GetFragments() {
    std::vector<int> chosen(static_cast<size_t>(count), -1);
    handle.Complete();
    positions.Dispose();
    usable.Dispose();
    // On a second call the array is already gone and the -1 entries stand.
    if (outputIndex.IsCreated()) {
        for (int k = 0; k < count && k < outputIndex.Length(); ++k) chosen[static_cast<size_t>(k)] = outputIndex[k];
        outputIndex.Dispose();
    }
    return chosen;
}

void FragmentBuilder::Dispose() {
    handle.Complete();
    outputIndex.Dispose();
    positions.Dispose();
    usable.Dispose();
}

}  // namespace Shardel
