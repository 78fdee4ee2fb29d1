/*
 * Turns a list of voxels into a child object with a mesh and a convex collider. StartBuild starts
 * the mesh jobs and makes the child, FinishBuild takes the mesh and hands it to both, and
 * KeepOrigin settles what becomes of the component. BuildObject runs the three in a row, or lets
 * BuildModel put a frame between the first two. The builder stays in its slot from StartBuild to
 * FinishBuild, so FinishBuild needs a StartBuild before it.
 */
#include "voxel/shardel/VoxelStruct.h"

#include "engine/core/Objects.h"
#include "voxel/shardel/FragmentGrid.h"
#include "voxel/shardel/MeshChild.h"
#include "voxel/shardel/VoxelObject.h"
#include "voxel/shardel/VoxelPhysics.h"

namespace Shardel {

engine::Vector3 VoxelStruct::GetMinV3(const std::vector<FragmentVoxel>& data) { return FragmentGrid::GetMinV3(data); }
engine::Vector3Int VoxelStruct::GetLength(const std::vector<FragmentVoxel>& data) { return FragmentGrid::GetLength(data); }

engine::MeshFilter& VoxelStruct::StartBuild(std::vector<FragmentVoxel>& data, std::shared_ptr<engine::Material> material,
                                    Allocator fragAllocator) {
    const VoxelData grid = FragmentGrid::Build(data, length);
    const int n = grid.Length();
    *builder = std::make_unique<MeshBuilder>();
    (*builder)->StartMeshDrawing(grid, {12 * n, 6 * n, 12 * n, 12 * n}, fragAllocator, false);
    engine::MeshFilter& holder = MeshChild::Create(Owner(), "VoxelModel 1", engine::Vector3::zero, std::move(material));
    VoxelPhysics::AddMeshCollider(holder.Owner(), true);
    return holder;
}

bool VoxelStruct::FinishBuild(engine::MeshFilter& holder) {
    std::shared_ptr<engine::Mesh> mesh = (*builder)->GetVoxelObject(false);
    (*builder)->Dispose();
    // Empties the slot, so OnApplicationQuit finds nothing left to dispose.
    builder->reset();
    // Nothing to show: the whole object goes, and false tells the caller not to touch it further.
    if (!mesh || mesh->VertexCount() == 0 || mesh->IndexCount() == 0) {
        engine::Destroy(&Owner());
        return false;
    }
    holder.mesh = mesh;
    VoxelPhysics::SetMeshColliderMesh(holder.Owner(), mesh);
    return true;
}

// Without an origin the component removes itself, and the object with its mesh stays.
void VoxelStruct::KeepOrigin(VoxelObject* origin) {
    if (origin)
        voxOrigin = origin;
    else
        engine::Destroy(this);
}

void VoxelStruct::BuildObject(std::vector<FragmentVoxel> data, std::shared_ptr<engine::Material> material,
                              Allocator fragAllocator, bool useDelay, VoxelObject* origin) {
    if (useDelay) {
        StartCoroutine(BuildModel(std::move(data), std::move(material), fragAllocator, origin));
        return;
    }
    engine::MeshFilter& holder = StartBuild(data, std::move(material), fragAllocator);
    if (!FinishBuild(holder)) return;
    KeepOrigin(origin);
}

engine::Routine VoxelStruct::BuildModel(std::vector<FragmentVoxel> data, std::shared_ptr<engine::Material> material,
                                        Allocator fragAllocator, engine::Ref<VoxelObject> origin) {
    building = true;
    // The child and the origin are held as references because either may be destroyed during the
    // frame's wait; a lost child takes the whole object with it.
    engine::Ref<engine::MeshFilter> holder = &StartBuild(data, std::move(material), fragAllocator);
    co_await engine::NextFrame();
    building = false;
    engine::MeshFilter* h = holder.Get();
    if (!h) {
        engine::Destroy(&Owner());
        co_return;
    }
    if (!FinishBuild(*h)) co_return;
    KeepOrigin(origin.Get());
    // Hiding the object ends this routine after this step.
    if (!showWhenBuilt) Owner().transform.Root().Owner().SetActive(false);
}

void VoxelStruct::OnApplicationQuit() {
    if (*builder) (*builder)->Dispose();
}

}  // namespace Shardel
