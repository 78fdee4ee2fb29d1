/*
 * Splits removed voxels into chunks on a worker, steered by a radius range, a cover value and a
 * random seed. StartFragmenting checks the settings, copies the input, completes the job record
 * and schedules a copy of it. CreateFragments blocks until that job ends and converts its buffers
 * into grids and positions.
 */
#include "voxel/jobs/quarrix/SphereFragmenter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/jobs/quarrix/FragmentOutput.h"
#include "voxel/jobs/quarrix/FragmentRandom.h"

namespace Quarrix {

SphereFragmenter::SphereFragmenter(const Data::VoxelData& data) : FragmenterBase(data) {
    fragmenterJob.removedVoxels = &removedVoxels;
    fragmenterJob.voxels = &voxels;
    fragmenterJob.outputFragments = &outputFragments;
    fragmenterJob.outputLengths = &outputLengths;
    fragmenterJob.indexLength = size;
    fragmenterJob.list = &list;
}

SphereFragmenter::~SphereFragmenter() { Dispose(); }

bool SphereFragmenter::StartFragmenting(const Data::VoxelData& data, const NativeArray<int>& removed,
                                        const FragmenterSettings& settings) {
    // The type check comes before CopyInput, so settings of another mode are refused with the
    // input buffers and the handle untouched.
    const auto* record = std::get_if<SphereFragmenterData>(&settings);
    if (!record) {
        engine::Log::Error("The sphere fragmenter needs SphereFragmenterData settings");
        return false;
    }
    if (!CopyInput(data, removed)) return false;
    // Drawn here on the calling thread and passed by value, so the worker never touches the global
    // random source.
    fragmenterJob.seed = FragmentRandom::SeedFromValue(engine::Random::Value());
    fragmenterJob.sphereMin = record->minSphereRadius;
    fragmenterJob.sphereMax = record->maxSphereRadius;
    fragmenterJob.fragmentCover = record->fragmentCover;
    SphereFragmenterJob job = fragmenterJob;
    handle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
    return true;
}

FragmentGrids SphereFragmenter::CreateFragments(const Data::VoxelData& data,
                                                std::vector<engine::Vector3>& positions) {
    handle.Complete();
    positions.clear();
    // Without a palette no grid can be made; positions has already been cleared, so the caller
    // gets no leftovers from an earlier run.
    if (!data.palette) return {};
    return MakeFragmentGrids(outputLengths, outputFragments, *data.palette, positions);
}

void SphereFragmenter::ReleaseOutputs() {
    Release(outputFragments);
    Release(outputLengths);
}

}  // namespace Quarrix
