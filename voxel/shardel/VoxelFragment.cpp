/*
 * Turns a list of voxels into a hidden scene object with its own mesh and collider, then lets it
 * be hidden and put back repeatedly. BuildObject must run first, because it records the pose that
 * ResetFrag restores. Hiding only deactivates the object, so the same mesh serves again after a
 * reset.
 */
#include "voxel/shardel/VoxelFragment.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "voxel/shardel/FragmentGrid.h"
#include "voxel/shardel/MeshChild.h"
#include "voxel/shardel/VoxelObject.h"
#include "voxel/shardel/VoxelPhysics.h"

namespace Shardel {

engine::Vector3 VoxelFragment::GetMinV3(const std::vector<FragmentVoxel>& data) { return FragmentGrid::GetMinV3(data); }
engine::Vector3Int VoxelFragment::GetLength(const std::vector<FragmentVoxel>& data) {
    return FragmentGrid::GetLength(data);
}

bool VoxelFragment::BuildObject(std::vector<FragmentVoxel> data, std::vector<int> _frag,
                                std::shared_ptr<engine::Material> material, VoxelObject* origin) {
    fragment = std::move(_frag);
    const VoxelData grid = FragmentGrid::Build(data, length);
    *builder = std::make_unique<MeshBuilderSafe>();
    (*builder)->StartMeshDrawing(grid, Allocator::Persistent);
    engine::MeshFilter& holder = MeshChild::Create(Owner(), "VoxelModel 1", engine::Vector3::zero, std::move(material));
    VoxelPhysics::AddMeshCollider(holder.Owner(), true);
    std::shared_ptr<engine::Mesh> mesh = (*builder)->GetVoxelObject(false);
    (*builder)->Dispose();
    // Emptying the pointer keeps OnApplicationQuit from disposing this builder a second time.
    builder->reset();
    const bool ok = mesh && mesh->VertexCount() > 0 && mesh->IndexCount() > 0;
    if (!ok) {
        engine::Log::Error("Meshbuilder returned invalid fragment Mesh!");
        engine::Destroy(&Owner());
        // There is no early return: the holder and collider receive a null mesh, and the caller
        // learns of the failure from the result.
        mesh.reset();
    }
    holder.mesh = mesh;
    VoxelPhysics::SetMeshColliderMesh(holder.Owner(), mesh);
    voxOrigin = origin;
    // The pose is taken as it is now, so the caller has to place the object before calling
    // BuildObject.
    startPosition = GetTransform().Position();
    startRotation = GetTransform().Rotation();
    Owner().SetActive(false);
    return ok;
}

void VoxelFragment::StartCountUntilDestroy() {
    Invoke("DestroyFrag", engine::Random::Range(5.0f, 10.0f), [this] { DestroyFrag(); });
}

void VoxelFragment::DestroyFrag() { Owner().SetActive(false); }

void VoxelFragment::ResetFrag() {
    GetTransform().SetPosition(startPosition);
    GetTransform().SetRotation(startRotation);
    Owner().SetActive(false);
    // Clearing the flag together with hiding makes the fragment available to a later removal.
    released = false;
}

void VoxelFragment::OnApplicationQuit() {
    if (*builder) (*builder)->Dispose();
}

}  // namespace Shardel
