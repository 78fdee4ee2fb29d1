#pragma once
// How a voxel object reaches its labelling job object (CCL_Isolator).
// Threading: main thread.

#include <cstdint>

#include "voxel/jobs/quarrix/VoxelData.h"

namespace Quarrix {

/// One label per cell in grid order: 0 empty, 1 anchored, 2 and more one loose part each.
using LabelBuffer = NativeArray<uint32_t>;

class IVoxIsolation {
public:
    virtual ~IVoxIsolation() = default;
    /// Copies the grid's voxels and schedules the labelling.
    virtual void Begin(const Data::VoxelData& data) = 0;
    virtual bool IsFinished() const = 0;
    /// The labels, after completing the job; valid until the next Begin.
    virtual const LabelBuffer& GetResults() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quarrix
