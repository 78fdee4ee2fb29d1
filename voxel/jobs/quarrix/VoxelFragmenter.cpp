/*
 * Chooses some of the removed voxels on a worker and reports their cells as positions.
 * StartFragmenting checks the settings before it copies the input, then gives the job a fresh seed
 * and the cover value. CreateFragments waits for the job and converts its integer cells to float
 * vectors, returning no grids.
 */
#include "voxel/jobs/quarrix/VoxelFragmenter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/jobs/quarrix/FragmentRandom.h"

namespace Quarrix {

VoxelFragmenter::VoxelFragmenter(const Data::VoxelData& data) : FragmenterBase(data) {
    fragmenterJob.removedVoxels = &removedVoxels;
    fragmenterJob.voxels = &voxels;
    fragmenterJob.outputVoxels = &outputFragments;
    fragmenterJob.indexLength = size;
    fragmenterJob.list = &list;
}

VoxelFragmenter::~VoxelFragmenter() { Dispose(); }

bool VoxelFragmenter::StartFragmenting(const Data::VoxelData& data, const NativeArray<int>& removed,
                                       const FragmenterSettings& settings) {
    const auto* record = std::get_if<VoxelFragmenterData>(&settings);
    if (!record) {
        engine::Log::Error("The voxel fragmenter needs VoxelFragmenterData settings");
        return false;
    }
    // When the copy is refused, no seed is drawn and no job is scheduled, so the handle still
    // refers to the previous run.
    if (!CopyInput(data, removed)) return false;
    fragmenterJob.seed = FragmentRandom::SeedFromValue(engine::Random::Value());
    fragmenterJob.cover = record->cover;
    VoxelFragmenterJob job = fragmenterJob;
    handle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
    return true;
}

FragmentGrids VoxelFragmenter::CreateFragments(const Data::VoxelData&, std::vector<engine::Vector3>& positions) {
    // The job writes outputFragments, so neither its size nor its content may be read before this
    // wait.
    handle.Complete();
    positions.clear();
    positions.reserve(outputFragments.size());
    for (const engine::Vector3Int& cell : outputFragments) positions.push_back(Int3ToVec3(cell));
    return {};
}

}  // namespace Quarrix
