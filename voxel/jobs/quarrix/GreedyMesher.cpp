/*
 * Meshes a grid in two background steps over buffers this object owns: a face-merging job fills
 * the lists, then a mesh job turns them into mesh data and bounds. Call PrepareMesher first, then
 * either StartBuildMesh followed by GetMeshFromJob, or CreateMeshInstantly, which does the second
 * step on the calling thread. The jobs point into the members, so those must stay in place until
 * the jobs end.
 */
#include "voxel/jobs/quarrix/GreedyMesher.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

namespace Quarrix {

GreedyMesher::GreedyMesher(float objScale, const Data::VoxelData& data) {
    mask.resize(static_cast<size_t>(GetMaskLength(data.length)));
    inputVoxels.resize(data.voxels.size());
    boundValues.resize(2);
    greedyJob.inputVoxels = &inputVoxels;
    greedyJob.inputTargetSize = objScale;
    greedyJob.output = &lists;
    greedyJob.mask = &mask;
    greedyJob.startD = 0;
    greedyJob.endD = 3;
}

GreedyMesher::~GreedyMesher() { Dispose(); }

void GreedyMesher::PrepareMesher(const Data::VoxelData& data) {
    if (dataDisposed) return;
    greedyJobHandle.Complete();
    meshJobHandle.Complete();
    // The voxel count must match exactly, while the mask only has to be large enough: a grid of
    // equal count but another shape can need a bigger one.
    if (data.voxels.size() != inputVoxels.size() ||
        static_cast<size_t>(GetMaskLength(data.length)) > mask.size()) {
        engine::Log::Error("Mesher made for {0} cells was given a grid of {1}", static_cast<int>(inputVoxels.size()),
                           static_cast<int>(data.voxels.size()));
        isEmpty = true;
        return;
    }
    std::copy(data.voxels.begin(), data.voxels.end(), inputVoxels.begin());
    greedyJob.inputPalette = data.palette;
    greedyJob.inputSize = data.length;
    // The worker gets its own copy of the record, but the pointers in it still lead to this
    // object's lists, mask and voxels.
    GreedyMesherJob job = greedyJob;
    greedyJob.inputPalette.reset();  // the job's own copy keeps the palette alive until it ends
    greedyJobHandle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
}

void GreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    greedyJobHandle.Complete();
    // With no faces there is nothing to build, so no mesh job starts and pendingData is left as it
    // was.
    if (lists.vertices.empty()) return;
    pendingData = std::make_unique<engine::MeshData>();
    meshJob.lists = &lists;
    meshJob.dataArray = pendingData.get();
    meshJob.boundsValues = &boundValues;
    MeshJob job = meshJob;
    meshJobHandle = engine::JobSystem::Schedule([job]() mutable { job.Execute(); });
}

std::shared_ptr<engine::Mesh> GreedyMesher::GetMeshFromJob() { return TakeMesh(meshJobHandle, pendingData, boundValues); }

std::shared_ptr<engine::Mesh> GreedyMesher::CreateMeshInstantly() {
    greedyJobHandle.Complete();
    // A grid without faces yields an empty mesh, not a null pointer.
    if (lists.vertices.empty()) return std::make_shared<engine::Mesh>("Voxel Mesh");
    engine::MeshData data;
    MeshJob job{&lists, &data, &boundValues};
    job.Execute();
    return MakeMesh(std::move(data), boundValues);
}

void GreedyMesher::DisposeAll() {
    greedyJobHandle.Complete();
    meshJobHandle.Complete();
    pendingData.reset();
    lists.ReleaseAll();
    Release(mask);
    Release(inputVoxels);
    Release(boundValues);
}

}  // namespace Quarrix
