#pragma once
// Connected-component labelling of a grid through shared faces (edges and corners do not connect).
//
// Labels, one per cell in cell order: 0 empty; with an anchoring face, 1 for every voxel connected to an active
// voxel of that face and 2 or more for each loose part; without one, 1 for the part holding the first active
// voxel. A part's label is the provisional label its first cell received in a pass in cell order, where a cell
// takes a new label (counting from 2, or 1 without a face) when its −y, −x and −z neighbours are all empty. This is
// computed with union-find (the smaller label survives a merge), which gives the same numbers as rewriting
// earlier cells at each merge, in near-linear time. Labels are 32-bit, so no grid can run out of them.
// Threading: Execute runs on one worker over the isolator's own buffers.

#include <cstdint>

#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/IVoxIsolation.h"
#include "voxel/jobs/quarrix/IsolationOrigin.h"
#include "voxel/jobs/quarrix/Voxel.h"

namespace Quarrix {

struct CCL_Job {
    engine::Vector3Int length;
    const NativeArray<Data::Voxel>* inputVoxels = nullptr;
    LabelBuffer* labeling = nullptr;
    IsolationOrigin originType = IsolationOrigin::YNeg;
    NativeArray<uint32_t>* parent = nullptr;   ///< scratch: union-find parents by label
    NativeArray<uint8_t>* anchored = nullptr;  ///< scratch: per label, touches the anchoring face

    void Execute();
};

}  // namespace Quarrix
