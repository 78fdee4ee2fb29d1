#pragma once
// Mesh and collider settings shared by many Quarrix voxel objects (a shared asset: held by std::shared_ptr and
// never copied with a component). Every value is a default that content may override.
// Threading: main thread.

#include <cstdint>

namespace Quarrix {

class MeshSettingsObj {
public:
    /// What happens to a torn-down object's scene object.
    enum class EmptyAction { Destroy = 0, Deactive = 1, None = 2 };
    /// One face-merging job, or three at once.
    enum class MeshCalculationType { Simple = 0, Parallel3 = 1 };

    EmptyAction emptyAction = EmptyAction::Destroy;
    bool useThreadedCollisionBaking = true;  ///< bake the collider on a worker before handing the mesh over
    uint32_t cookingOptions = 0;             ///< collider cooking flags given to a mesh collider baked in the background
    bool freezeRbWhileBaking = true;         ///< keep the body kinematic until its first background bake ends
    MeshCalculationType mesherType = MeshCalculationType::Simple;
    bool meshConstructionJob = true;         ///< write the mesh data on a job instead of at once
};

}  // namespace Quarrix
