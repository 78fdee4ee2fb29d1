/*
 * Finds the cells covered by a destruction request on a worker. Prepare picks one of three shape
 * jobs, fills in its parameters and schedules a copy; GetData waits and hands out the result. The
 * shapes share one output list and one handle, so only one request can be in progress at a time.
 */
#include "voxel/jobs/quarrix/VoxelDestructor.h"

#include "engine/jobs/JobSystem.h"

namespace Quarrix {

VoxelDestructor::VoxelDestructor(engine::Vector3Int gridLength)
    : length(gridLength.x * gridLength.y * gridLength.z) {
    sphereJob.outputIndex = &outputIndex;
    cubeJob.outputIndex = &outputIndex;
    lineJob.outputIndex = &outputIndex;
    sphereJob.indexLength = gridLength;
    cubeJob.indexLength = gridLength;
    lineJob.indexLength = gridLength;
}

VoxelDestructor::~VoxelDestructor() { Dispose(); }

void VoxelDestructor::Prepare(const DestructionData& data) {
    if (dataDisposed) return;
    // An earlier job may still be appending to outputIndex, so it has to end before the list is
    // cleared.
    handle.Complete();
    outputIndex.clear();
    switch (data.destructionType) {
        case DestructionData::DestructionType::Cube: {
            // The cube takes the range as it is, while line and sphere take its square: a range of
            // 3 is passed as 3 here and as 9 there.
            cubeJob.cubeHalfExtend = data.range;
            cubeJob.targetPoint = data.start;
            CubeDestructorJob job = cubeJob;
            handle = engine::JobSystem::Schedule([job] { job.Execute(); });
            break;
        }
        case DestructionData::DestructionType::Line: {
            lineJob.radiusSqr = data.range * data.range;
            lineJob.startPoint = data.start;
            lineJob.endPoint = data.end;
            LineDestructorJob job = lineJob;
            handle = engine::JobSystem::Schedule([job] { job.Execute(); });
            break;
        }
        case DestructionData::DestructionType::Sphere: {
            sphereJob.getRadiusSqr = data.range * data.range;
            sphereJob.targetPoint = data.start;
            SphereDestructorJob job = sphereJob;
            handle = engine::JobSystem::Schedule([job] { job.Execute(); });
            break;
        }
    }
}

// The reference points at the member list, so the next Prepare or Dispose empties what the caller
// holds; copy it to keep it longer.
const NativeArray<int>& VoxelDestructor::GetData() {
    handle.Complete();
    return outputIndex;
}

void VoxelDestructor::DisposeAll() {
    handle.Complete();
    Release(outputIndex);
}

}  // namespace Quarrix
