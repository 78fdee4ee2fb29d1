#pragma once
// Background collider baking: the collision data of a voxel object's new mesh is computed on a worker, and the
// mesh is handed to the collider only when that is done, so the hand-over finds the data ready.
//
// Calling order: BakeCollider with the object's mesh collider and current mesh; poll isCompleted once per frame;
// FinishBaking. One bake at a time per object. The job holds the mesh, which is never changed after it was built
// (every rebuild makes a new mesh), so it stays valid and unchanged while the bake reads it.
// Threading: main thread; ColliderBakeJob::Execute runs on a worker.

#include <cstdint>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/VoxelJob.h"

namespace engine {
class Collider;
}

namespace Quarrix {

/// What a bake needs to know about its mesh and collider.
struct MeshBakeInformation {
    uint64_t InstanceID = 0;      ///< the mesh's identity
    uint8_t Convex = 0;           ///< 1 when the collider is convex
    uint32_t CookingOptions = 0;  ///< collider cooking flags

    MeshBakeInformation() = default;
    MeshBakeInformation(uint64_t id, uint8_t convex, uint32_t options)
        : InstanceID(id), Convex(convex), CookingOptions(options) {}
};

struct ColliderBakeJob {
    MeshBakeInformation bakeInfo;
    std::shared_ptr<const engine::Mesh> mesh;  ///< the mesh whose id is bakeInfo.InstanceID

    /// Computes the collision data of the mesh (on a worker).
    void Execute() const;
};

class ColliderBaker : public VoxelJob {
public:
    ColliderBaker() = default;
    ~ColliderBaker() override;

    /// Remembers the collider and mesh and schedules the bake; nothing when either is missing.
    void BakeCollider(engine::Collider* mc, std::shared_ptr<engine::Mesh> m);
    /// The last bake has finished; never waits.
    bool isCompleted() const { return handle.IsCompleted(); }
    /// Waits for the last bake; a collider that still exists takes the baked mesh.
    void FinishBaking();
    /// Waits for the last bake (the baker holds no buffers).
    void DisposeAll() override;

    ColliderBakeJob bakeJob;
    engine::JobHandle handle;
    engine::Ref<engine::Collider> collider;
    std::shared_ptr<engine::Mesh> mesh;
};

}  // namespace Quarrix
