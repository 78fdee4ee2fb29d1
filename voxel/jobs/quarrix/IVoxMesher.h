#pragma once
// How a voxel object reaches its mesher (GreedyMesher or TripleGreedyMesher).
// Threading: main thread.

#include <memory>

#include "engine/core/Mesh.h"
#include "voxel/jobs/quarrix/VoxelData.h"

namespace Quarrix {

class IVoxMesher {
public:
    virtual ~IVoxMesher() = default;
    /// Copies the grid's voxels and schedules the face-merging job(s).
    virtual void Prepare(const Data::VoxelData& data) = 0;
    /// Waits for the face merging, then schedules the job that writes the mesh data.
    virtual void StartBuildMesh() = 0;
    /// The finished mesh; none for a grid of size zero.
    virtual std::shared_ptr<engine::Mesh> CompleteMeshBuilding() = 0;
    /// Waits for the face merging, writes the mesh data on the calling thread and returns the mesh.
    virtual std::shared_ptr<engine::Mesh> CreateMeshInstantly() = 0;
    virtual bool IsGreedyJobFinished() const = 0;
    virtual bool IsMeshJobFinished() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quarrix
