/*
 * Turns the removed voxels into a single grid on a worker. StartFragmenting fills the base's input
 * buffers and schedules the job; CreateFragments waits for it, then builds the result from the two
 * output buffers.
 */
#include "voxel/jobs/quarrix/SingleFragmenter.h"

#include "engine/jobs/JobSystem.h"
#include "voxel/jobs/quarrix/FragmentOutput.h"

namespace Quarrix {

SingleFragmenter::SingleFragmenter(const Data::VoxelData& data) : FragmenterBase(data) {
    fragmenterJob = SingleFragmenterJob{&removedVoxels, &voxels, &outputFragments, &outputLengths, size, &list};
}

SingleFragmenter::~SingleFragmenter() { Dispose(); }

bool SingleFragmenter::StartFragmenting(const Data::VoxelData& data, const NativeArray<int>& removed,
                                        const FragmenterSettings&) {
    if (!CopyInput(data, removed)) return false;
    // The worker runs its own copy of the record, but the copied pointers still lead to this
    // object's buffers, so these must outlive the job.
    SingleFragmenterJob job = fragmenterJob;
    handle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
    return true;
}

FragmentGrids SingleFragmenter::CreateFragments(const Data::VoxelData& data,
                                                std::vector<engine::Vector3>& positions) {
    handle.Complete();
    positions.clear();
    if (outputLengths.size() != 2 || !data.palette) return {};
    return MakeFragmentGrids(outputLengths, outputFragments, *data.palette, positions);
}

void SingleFragmenter::ReleaseOutputs() {
    Release(outputFragments);
    Release(outputLengths);
}

}  // namespace Quarrix
