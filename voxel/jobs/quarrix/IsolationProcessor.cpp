/*
 * Runs the extraction of loose parts on a worker and turns its boxed output into grids. The
 * constructor wires one job record to the member buffers, each ProcessIsolationData call schedules
 * a copy of that record, and CreateFragments waits for the run before reading the same buffers.
 */
#include "voxel/jobs/quarrix/IsolationProcessor.h"

#include "engine/jobs/JobSystem.h"
#include "voxel/jobs/quarrix/FragmentOutput.h"

namespace Quarrix {

IsolationProcessor::IsolationProcessor(const Data::VoxelData& data) : voxels(data.voxels) {
    processorJob = IsolationProcessorJob{nullptr,         &voxels,     &outputFragments, &outputLengths,
                                         &checkedLabels, data.length, &partOfLabel};
}

IsolationProcessor::~IsolationProcessor() { Dispose(); }

void IsolationProcessor::ProcessIsolationData(const LabelBuffer& labels) {
    if (dataDisposed) return;
    // An earlier run may still be writing the shared output lists, so it must end before another
    // is scheduled.
    handle.Complete();
    processorJob.isolationData = &labels;
    IsolationProcessorJob job = processorJob;
    handle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
}

FragmentGrids IsolationProcessor::CreateFragments(const Data::VoxelData& data,
                                                  std::vector<engine::Vector3>& positions) {
    handle.Complete();
    positions.clear();
    if (!data.palette) return {};
    return MakeFragmentGrids(outputLengths, outputFragments, *data.palette, positions);
}

void IsolationProcessor::DisposeAll() {
    handle.Complete();
    Release(voxels);
    Release(outputFragments);
    Release(outputLengths);
    Release(checkedLabels);
    Release(partOfLabel);
}

}  // namespace Quarrix
