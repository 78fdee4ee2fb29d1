#pragma once
// Common part of the two Quarrix meshers: the empty-grid rule and the mesh hand-over.
//
// Calling order: Prepare; poll IsGreedyJobFinished; then CreateMeshInstantly, or StartBuildMesh, poll
// IsMeshJobFinished and CompleteMeshBuilding; Dispose when the object lets the mesher go. The grid may change
// once Prepare has returned (the jobs read a copy); its palette is kept alive by the job.
// Threading: main thread; the jobs run on workers (see GreedyMesherJob and MeshJob).

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/IVoxMesher.h"
#include "voxel/jobs/quarrix/VoxelJob.h"

namespace Quarrix {

class MesherBase : public VoxelJob, public IVoxMesher {
public:
    /// The last grid given to Prepare had the size (0, 0, 0).
    bool isEmpty = false;

    /// Records whether the grid is empty; if not, PrepareMesher.
    void Prepare(const Data::VoxelData& data) override;
    /// None when the last grid was empty, else GetMeshFromJob.
    std::shared_ptr<engine::Mesh> CompleteMeshBuilding() override;
    void Dispose() override { VoxelJob::Dispose(); }

    /// Copies the grid and schedules the face-merging job(s).
    virtual void PrepareMesher(const Data::VoxelData& data) = 0;
    /// Waits for the mesh job and makes the mesh. This base version logs "Get Mesh method not implemented!" and
    /// returns none.
    virtual std::shared_ptr<engine::Mesh> GetMeshFromJob();

    /// Mask cells a mesher needs for a grid size: the square of its largest edge.
    static int GetMaskLength(engine::Vector3Int size);

    /// True while mesh data written by StartBuildMesh waits to be taken.
    virtual bool HoldsMeshData() const = 0;

protected:
    /// A new mesh made from written mesh data and bounds.
    static std::shared_ptr<engine::Mesh> MakeMesh(engine::MeshData&& data, const NativeArray<engine::Vector3>& bounds);
    /// Waits for the mesh job and makes the mesh from its data (a mesh without vertices when none was written).
    static std::shared_ptr<engine::Mesh> TakeMesh(const engine::JobHandle& meshJob,
                                                  std::unique_ptr<engine::MeshData>& pending,
                                                  const NativeArray<engine::Vector3>& bounds);
};

}  // namespace Quarrix
