#pragma once
// Pushes every fragment the voxel object spawns away from the point of its last removal. A fragment's body that
// is still kinematic (waiting for its first collider bake) gets its push in the first physics step after it
// becomes dynamic; fragments destroyed meanwhile are dropped.
// Threading: main thread.

#include <vector>

#include "engine/math/Vector3.h"
#include "voxel/quarrix/VoxModification.h"

namespace engine {
class Rigidbody;
}

namespace Quarrix {

class DestructionForce : public engine::Behaviour<DestructionForce, VoxModification> {
public:
    bool inverseDirection = false;  ///< push towards the removal instead
    float destructionForce = 10;    ///< metres per second
    /// A body waiting for its push.
    struct Pending {
        engine::Ref<engine::Rigidbody> body;
        engine::Vector3 change;  ///< metres per second
    };
    /// Bodies waiting for their push, with the velocity change.
    engine::RuntimeOnly<std::vector<Pending>> cachedFragments;

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnFragmentSpawned(engine::SceneObject* fragment);

private:
    engine::RuntimeOnly<engine::EventToken> listening;
};

}  // namespace Quarrix
