#pragma once
// A registered joint's world-side state (internal to engine/physics).
// Threading: main thread only.

#include <memory>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Joint;
}

namespace engine::detail {

class WorldImpl;
struct BodyState;

struct JointState {
    WorldImpl* world = nullptr;
    Joint* joint = nullptr;           ///< the registered component (valid while registered)
    size_t slot = 0;
    BodyState* a = nullptr;           ///< this object's body, once in the world
    BodyState* b = nullptr;           ///< the connected body, or nullptr for the world

    /// The joint frame fixed when it first took hold: in A's body axes relative to its object origin, and in B's
    /// (world space without B). Metres, unscaled.
    bool framed = false;
    bool framedToBody = false;        ///< the B frame is relative to a body (not the world)
    Vector3 posA;
    Quaternion rotA;
    Vector3 posB;
    Quaternion rotB;

    std::unique_ptr<btTypedConstraint> constraint;  ///< null for spring joints (solved by the world)
    bool dirty = true;
    bool holding = false;
};

}  // namespace engine::detail
