/*
 * Holds the steps the meshers share: skipping empty grids, sizing the mask and handing finished
 * mesh data over to a mesh. Prepare records whether the grid is empty, and CompleteMeshBuilding
 * relies on that flag from the latest Prepare.
 */
#include "voxel/jobs/quarrix/MesherBase.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Quarrix {

void MesherBase::Prepare(const Data::VoxelData& data) {
    // Only a size of zero on all three axes counts as empty; a grid of (0, 4, 4) still reaches
    // PrepareMesher.
    isEmpty = data.length == engine::Vector3Int::zero;
    if (!isEmpty) PrepareMesher(data);
}

std::shared_ptr<engine::Mesh> MesherBase::CompleteMeshBuilding() {
    if (isEmpty) return nullptr;
    return GetMeshFromJob();
}

std::shared_ptr<engine::Mesh> MesherBase::GetMeshFromJob() {
    engine::Log::Error("Get Mesh method not implemented!");
    return nullptr;
}

int MesherBase::GetMaskLength(engine::Vector3Int size) {
    // The 0 in the list keeps negative sizes from squaring to a positive length.
    const int m = std::max({size.x, size.y, size.z, 0});
    return m * m;
}

std::shared_ptr<engine::Mesh> MesherBase::MakeMesh(engine::MeshData&& data,
                                                   const NativeArray<engine::Vector3>& bounds) {
    auto mesh = std::make_shared<engine::Mesh>("Voxel Mesh");
    if (!mesh->Apply(std::move(data))) return mesh;
    if (bounds.size() == 2) mesh->SetBounds(engine::Bounds(bounds[0], bounds[1]));
    return mesh;
}

std::shared_ptr<engine::Mesh> MesherBase::TakeMesh(const engine::JobHandle& meshJob,
                                                   std::unique_ptr<engine::MeshData>& pending,
                                                   const NativeArray<engine::Vector3>& bounds) {
    meshJob.Complete();
    if (!pending) return std::make_shared<engine::Mesh>("Voxel Mesh");
    auto mesh = MakeMesh(std::move(*pending), bounds);
    // Clearing the pointer marks the data as taken, so a second call returns a mesh without
    // vertices.
    pending.reset();
    return mesh;
}

}  // namespace Quarrix
