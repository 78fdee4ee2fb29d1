#pragma once
// A pre-computed fragment of a voxel object's fragment table: built once, hidden, when the model loads; a removal
// shows it, frees it and pushes it; StartCountUntilDestroy hides it again 5 to 10 s later; ResetFrag puts it back.
// It is never destroyed here.
// Threading: main thread (the mesh job runs on a worker).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/shardel/FragmentVoxel.h"
#include "voxel/shardel/MeshBuilderSafe.h"

namespace engine {
class Material;
}

namespace Shardel {

class VoxelObject;

/// One fragment of the pre-computed table.
class VoxelFragment : public engine::Behaviour<VoxelFragment> {
public:
    engine::Vector3Int length;                                      ///< size of the fragment's grid
    engine::Vector3 startPosition;                                  ///< world position when built
    engine::RuntimeOnly<std::unique_ptr<MeshBuilderSafe>> builder;  ///< the mesh builder while it runs
    engine::Ref<VoxelObject> voxOrigin;                             ///< the object the fragment belongs to
    std::vector<int> fragment;                                      ///< grid indices of its voxels in that object
    engine::Quaternion startRotation;                               ///< world rotation when built
    bool released = false;                                          ///< set by a removal that released it

    /// Builds the mesh child and hides the fragment. False (with an error, and the object destroyed at the end of
    /// the frame) when no mesh came out.
    bool BuildObject(std::vector<FragmentVoxel> data, std::vector<int> _frag, std::shared_ptr<engine::Material> material,
                     VoxelObject* origin);
    /// Hides the fragment after a random 5 to 10 s of game time.
    void StartCountUntilDestroy();
    /// Hides the fragment (it stays in the table).
    void DestroyFrag();
    /// Back to where it was built, hidden, selectable again.
    void ResetFrag();

    static engine::Vector3 GetMinV3(const std::vector<FragmentVoxel>& data);
    static engine::Vector3Int GetLength(const std::vector<FragmentVoxel>& data);
    /// x + (y + z * length.y) * length.x.
    int To1D(engine::Vector3Int p) const { return p.x + (p.y + p.z * length.y) * length.x; }

    void OnApplicationQuit() override;
};

}  // namespace Shardel
