#pragma once
// The extraction job object: turns the loose parts of a labelling into boxed output and grids.
//
// Its voxel copy dates from its construction; a grid's voxels only ever become empty and keep their colour index,
// so the copy holds the right voxel for every cell a later labelling still marks.
// Threading: main thread; the job runs on one worker. The labels handed to ProcessIsolationData must stay
// unchanged until the job completes (the object starts no labelling while an extraction runs).

#include <vector>

#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/IFragmenter.h"
#include "voxel/jobs/quarrix/IsolationProcessorJob.h"
#include "voxel/jobs/quarrix/VoxelJob.h"

namespace Quarrix {

class IsolationProcessor : public VoxelJob {
public:
    /// Copies `data`'s voxels and makes the lists.
    explicit IsolationProcessor(const Data::VoxelData& data);
    ~IsolationProcessor() override;

    /// Schedules the extraction over `labels`; nothing after Dispose.
    void ProcessIsolationData(const LabelBuffer& labels);
    bool ProcessorCompleted() const { return handle.IsCompleted(); }
    /// One grid per loose part (each with a new copy of `data`'s palette) and its minimum cell, or none.
    FragmentGrids CreateFragments(const Data::VoxelData& data, std::vector<engine::Vector3>& positions);
    void DisposeAll() override;

    NativeArray<Data::Voxel> voxels;
    NativeArray<Data::Voxel> outputFragments;
    NativeArray<engine::Vector3Int> outputLengths;
    NativeArray<int> checkedLabels;
    IsolationProcessorJob processorJob;
    engine::JobHandle handle;

private:
    NativeArray<int> partOfLabel;
};

}  // namespace Quarrix
