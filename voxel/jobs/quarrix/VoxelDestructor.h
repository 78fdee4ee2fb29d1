#pragma once
// The removal job object: lists the cells of a sphere, cube or capsule request on a worker.
// Threading: main thread; the shape job runs on one worker and appends to `outputIndex`, which nothing else
// touches until GetData completes the job.

#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/IDestructor.h"
#include "voxel/jobs/quarrix/ShapeDestructorJobs.h"
#include "voxel/jobs/quarrix/VoxelJob.h"

namespace Quarrix {

class VoxelDestructor : public VoxelJob, public IDestructor {
public:
    /// A destructor for a grid of `gridLength` cells per axis.
    explicit VoxelDestructor(engine::Vector3Int gridLength);
    ~VoxelDestructor() override;

    /// Clears the list and schedules the job of the request's shape (in voxel coordinates).
    void Prepare(const DestructionData& data) override;
    const NativeArray<int>& GetData() override;
    bool isFinished() const override { return handle.IsCompleted(); }
    void Dispose() override { VoxelJob::Dispose(); }
    void DisposeAll() override;

    SphereDestructorJob sphereJob;
    CubeDestructorJob cubeJob;
    LineDestructorJob lineJob;
    engine::JobHandle handle;
    int length = 0;                ///< lx·ly·lz
    NativeArray<int> outputIndex;  ///< the cells to remove, ascending
};

}  // namespace Quarrix
