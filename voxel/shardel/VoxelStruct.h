#pragma once
// The fragment of a fragmenting removal or a collapse: builds its own small grid's mesh and collider on a mesh
// child. Its maker adds the rigid body, the forces and the removal timer. The component stays only when it names
// its origin (a resetable voxel object), so that the origin's reset finds the fragment.
//
// The delayed form builds over two frames and then hides the fragment until its origin's next re-mesh shows it
// (the re-mesh asks a fragment that is still building to show itself once built).
// Threading: main thread (the mesh job runs on workers).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/Allocator.h"
#include "voxel/shardel/FragmentVoxel.h"
#include "voxel/shardel/MeshBuilder.h"
#include "engine/render/MeshFilter.h"

namespace engine {
class Material;
}

namespace Shardel {

class VoxelObject;

/// A thrown-off piece of a voxel object.
class VoxelStruct : public engine::Behaviour<VoxelStruct> {
public:
    engine::Vector3Int length;                                   ///< size of the fragment's grid
    engine::RuntimeOnly<std::unique_ptr<MeshBuilder>> builder;   ///< the mesh builder while it runs
    engine::Ref<VoxelObject> voxOrigin;                          ///< the resetable object it came from, or none

    /// Builds the mesh child now (waiting for its mesh job), or with `useDelay` over two frames (BuildModel).
    /// `data` is moved to start at the origin.
    void BuildObject(std::vector<FragmentVoxel> data, std::shared_ptr<engine::Material> material,
                     Allocator fragAllocator, bool useDelay, VoxelObject* origin);
    /// The delayed build.
    engine::Routine BuildModel(std::vector<FragmentVoxel> data, std::shared_ptr<engine::Material> material,
                               Allocator fragAllocator, engine::Ref<VoxelObject> origin);

    /// True while the delayed build waits for its mesh.
    bool IsBuilding() const { return building; }
    /// Makes the delayed build show the fragment once built instead of hiding it.
    void ShowWhenBuilt() { showWhenBuilt = true; }

    static engine::Vector3 GetMinV3(const std::vector<FragmentVoxel>& data);
    static engine::Vector3Int GetLength(const std::vector<FragmentVoxel>& data);
    /// x + (y + z * length.y) * length.x.
    int To1D(engine::Vector3Int p) const { return p.x + (p.y + p.z * length.y) * length.x; }

    void OnApplicationQuit() override;

private:
    /// Grid, builder and mesh child; returns the mesh child's holder.
    engine::MeshFilter& StartBuild(std::vector<FragmentVoxel>& data, std::shared_ptr<engine::Material> material,
                           Allocator fragAllocator);
    /// Takes the mesh into `holder`; false (and the object destroyed) when there is none.
    bool FinishBuild(engine::MeshFilter& holder);
    void KeepOrigin(VoxelObject* origin);

    bool building = false;
    bool showWhenBuilt = false;
};

}  // namespace Shardel
