/*
 * Builds a mesh in two stages of worker jobs. PrepareMesher copies the grid and starts one
 * face-merging job per axis; StartBuildMesh then joins their lists into pendingData, which
 * GetMeshFromJob turns into a mesh. CreateMeshInstantly replaces the last two calls by joining on
 * the calling thread. Each stage waits for the face jobs, since it reads the lists they write.
 */
#include "voxel/jobs/quarrix/TripleGreedyMesher.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

namespace Quarrix {

TripleGreedyMesher::TripleGreedyMesher(float objScale, const Data::VoxelData& data) {
    const size_t maskLength = static_cast<size_t>(GetMaskLength(data.length));
    mask1.resize(maskLength);
    mask2.resize(maskLength);
    mask3.resize(maskLength);
    voxels.resize(data.voxels.size());
    boundValues.resize(2);
    GreedyMesherJob* jobs[3] = {&greedyJobD0, &greedyJobD1, &greedyJobD2};
    MeshLists* lists[3] = {&lists1, &lists2, &lists3};
    NativeArray<Data::Voxel>* masks[3] = {&mask1, &mask2, &mask3};
    for (int d = 0; d < 3; ++d) {
        jobs[d]->inputVoxels = &voxels;
        jobs[d]->inputSize = data.length;
        jobs[d]->inputTargetSize = objScale;
        jobs[d]->output = lists[d];
        jobs[d]->mask = masks[d];
        jobs[d]->startD = d;
        // The axis range is half-open: d = 1 gives startD 1 and endD 2, so that job handles axis 1
        // alone.
        jobs[d]->endD = d + 1;
    }
}

TripleGreedyMesher::~TripleGreedyMesher() { Dispose(); }

void TripleGreedyMesher::PrepareMesher(const Data::VoxelData& data) {
    // A disposed mesher has no buffers left to write into.
    if (dataDisposed) return;
    // Both waits must come before the copy below: face jobs may still read voxels, and a mesh job
    // may still read the lists that the new face jobs will write.
    CompleteGreedyJobs();
    meshJobHandle.Complete();
    // The buffers keep the size set in the constructor, so a larger grid would be copied past
    // their end. On a mismatch no job is scheduled.
    if (data.voxels.size() != voxels.size()) {
        engine::Log::Error("Mesher made for {0} cells was given a grid of {1}", static_cast<int>(voxels.size()),
                           static_cast<int>(data.voxels.size()));
        isEmpty = true;
        return;
    }
    std::copy(data.voxels.begin(), data.voxels.end(), voxels.begin());
    engine::JobHandle* handles[3] = {&handleD0, &handleD1, &handleD2};
    GreedyMesherJob* jobs[3] = {&greedyJobD0, &greedyJobD1, &greedyJobD2};
    for (int d = 0; d < 3; ++d) {
        GreedyMesherJob job = *jobs[d];
        // The palette is set on the local copy only, so the stored record does not keep an old
        // palette alive once the job is gone.
        job.inputPalette = data.palette;
        *handles[d] = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
    }
}

void TripleGreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    // Blocks while a face job is still running; poll IsGreedyJobFinished first to avoid a stall.
    CompleteGreedyJobs();
    pendingData = std::make_unique<engine::MeshData>();
    meshJob = TripleMeshJob{&lists1, &lists2, &lists3, pendingData.get(), &boundValues};
    TripleMeshJob job = meshJob;
    meshJobHandle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
}

std::shared_ptr<engine::Mesh> TripleGreedyMesher::GetMeshFromJob() { return TakeMesh(meshJobHandle, pendingData, boundValues); }

std::shared_ptr<engine::Mesh> TripleGreedyMesher::CreateMeshInstantly() {
    CompleteGreedyJobs();
    // A local target leaves pendingData alone, so HoldsMeshData does not change.
    engine::MeshData data;
    TripleMeshJob job{&lists1, &lists2, &lists3, &data, &boundValues};
    job.Execute();
    return MakeMesh(std::move(data), boundValues);
}

void TripleGreedyMesher::DisposeAll() {
    CompleteGreedyJobs();
    meshJobHandle.Complete();
    pendingData.reset();
    lists1.ReleaseAll();
    lists2.ReleaseAll();
    lists3.ReleaseAll();
    Release(mask1);
    Release(mask2);
    Release(mask3);
    Release(voxels);
    Release(boundValues);
}

}  // namespace Quarrix
