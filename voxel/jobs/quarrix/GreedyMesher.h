#pragma once
// The Simple mesher: one face-merging job over the three axes in turn, then one mesh-data job.
// Threading: see MesherBase.

#include <memory>

#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/GreedyMesherJob.h"
#include "voxel/jobs/quarrix/MeshJob.h"
#include "voxel/jobs/quarrix/MesherBase.h"

namespace Quarrix {

class GreedyMesher : public MesherBase {
public:
    /// Allocates every buffer for `data`'s size; `objScale` is the voxel edge length. No job runs yet.
    GreedyMesher(float objScale, const Data::VoxelData& data);
    ~GreedyMesher() override;

    void PrepareMesher(const Data::VoxelData& data) override;
    void StartBuildMesh() override;
    std::shared_ptr<engine::Mesh> GetMeshFromJob() override;
    std::shared_ptr<engine::Mesh> CreateMeshInstantly() override;
    bool IsGreedyJobFinished() const override { return greedyJobHandle.IsCompleted(); }
    bool IsMeshJobFinished() const override { return meshJobHandle.IsCompleted(); }
    void DisposeAll() override;
    bool HoldsMeshData() const override { return pendingData != nullptr; }

    /// The face lists of the last run (after the face-merging job completed).
    const MeshLists& Lists() const { return lists; }

private:
    engine::JobHandle greedyJobHandle;
    GreedyMesherJob greedyJob;
    engine::JobHandle meshJobHandle;
    MeshJob meshJob;
    MeshLists lists;                           ///< vertices, triangles, colors, normals
    NativeArray<Data::Voxel> mask;
    NativeArray<Data::Voxel> inputVoxels;
    NativeArray<engine::Vector3> boundValues;  ///< centre, size
    std::unique_ptr<engine::MeshData> pendingData;  ///< written by the mesh job, taken by GetMeshFromJob
};

}  // namespace Quarrix
