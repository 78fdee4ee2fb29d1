#pragma once
// The Parallel3 mesher: three face-merging jobs at once, one per axis, each with its own lists and mask and all
// reading one voxel copy; the mesh-data job joins their lists axis by axis. Its output equals GreedyMesher's.
// Threading: see MesherBase.

#include <memory>

#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/GreedyMesherJob.h"
#include "voxel/jobs/quarrix/MesherBase.h"
#include "voxel/jobs/quarrix/TripleMeshJob.h"

namespace Quarrix {

class TripleGreedyMesher : public MesherBase {
public:
    /// Allocates every buffer for `data`'s size and fixes each job's grid size to it. No job runs yet.
    TripleGreedyMesher(float objScale, const Data::VoxelData& data);
    ~TripleGreedyMesher() override;

    void PrepareMesher(const Data::VoxelData& data) override;
    void StartBuildMesh() override;
    std::shared_ptr<engine::Mesh> GetMeshFromJob() override;
    std::shared_ptr<engine::Mesh> CreateMeshInstantly() override;
    bool IsGreedyJobFinished() const override {
        return handleD0.IsCompleted() && handleD1.IsCompleted() && handleD2.IsCompleted();
    }
    bool IsMeshJobFinished() const override { return meshJobHandle.IsCompleted(); }
    void DisposeAll() override;
    bool HoldsMeshData() const override { return pendingData != nullptr; }

    /// The face lists of axis d (after the face-merging jobs completed).
    const MeshLists& Lists(int d) const { return d == 0 ? lists1 : (d == 1 ? lists2 : lists3); }

private:
    void CompleteGreedyJobs() const {
        handleD0.Complete();
        handleD1.Complete();
        handleD2.Complete();
    }

    engine::JobHandle handleD0, handleD1, handleD2;
    GreedyMesherJob greedyJobD0, greedyJobD1, greedyJobD2;
    engine::JobHandle meshJobHandle;
    TripleMeshJob meshJob;
    MeshLists lists1, lists2, lists3;
    NativeArray<Data::Voxel> mask1, mask2, mask3;
    NativeArray<Data::Voxel> voxels;
    NativeArray<engine::Vector3> boundValues;
    std::unique_ptr<engine::MeshData> pendingData;
};

}  // namespace Quarrix
