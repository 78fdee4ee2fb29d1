#pragma once
// How a voxel object reaches its removal job object (VoxelDestructor).
// Threading: main thread.

#include "voxel/jobs/quarrix/DestructionData.h"
#include "voxel/jobs/quarrix/NativeMemory.h"

namespace Quarrix {

class IDestructor {
public:
    virtual ~IDestructor() = default;
    /// Schedules the shape job for a request in voxel coordinates.
    virtual void Prepare(const DestructionData& data) = 0;
    /// The listed cells in ascending order, after completing the job; valid until the next Prepare.
    virtual const NativeArray<int>& GetData() = 0;
    virtual bool isFinished() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quarrix
