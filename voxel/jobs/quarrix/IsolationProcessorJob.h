#pragma once
// Extraction of the loose parts of a labelling: for each label of 2 or more, in the order of its first cell, the
// part's box (minimum cell, exclusive maximum) and its voxels boxed x fastest, with empty cells where other labels
// or nothing lie. One pass finds every part's box, so the cost is the grid plus the boxes, not one grid scan per
// part.
// Threading: Execute runs on one worker over the processor's buffers and the labels it was given, which must stay
// unchanged until it completes.

#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/IVoxIsolation.h"
#include "voxel/jobs/quarrix/Voxel.h"

namespace Quarrix {

struct IsolationProcessorJob {
    const LabelBuffer* isolationData = nullptr;
    const NativeArray<Data::Voxel>* voxels = nullptr;
    NativeArray<Data::Voxel>* outputFragments = nullptr;
    NativeArray<engine::Vector3Int>* outputLengths = nullptr;
    NativeArray<int>* checkedLabels = nullptr;  ///< the parts' labels in output order
    engine::Vector3Int indexLength;
    NativeArray<int>* partOfLabel = nullptr;    ///< scratch: label -> part number + 1

    void Execute();
};

}  // namespace Quarrix
