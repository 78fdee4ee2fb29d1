#pragma once
// A registered rigid body's world-side state (internal to engine/physics).
// Threading: main thread only.

#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/ActorTag.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}

namespace engine::detail {

class WorldImpl;
struct ColliderState;
struct JointState;

struct BodyState {
    ActorTag tag{ActorKind::Body};
    WorldImpl* world = nullptr;
    Rigidbody* rb = nullptr;          ///< the registered component (valid while registered)
    size_t slot = 0;

    /// The body Bullet simulates. Dynamic: it carries the solid colliders' shapes. Kinematic: it carries none
    /// (each collider has its own kinematic object) and serves joints and velocity reads.
    std::unique_ptr<btRigidBody> core;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    bool kinematic = false;           ///< as built
    bool inWorld = false;

    std::vector<ColliderState*> colliders;  ///< attached colliders, by creation serial
    std::vector<ColliderState*> children;   ///< compound children in child order (dynamic bodies)
    std::vector<WheelCollider*> wheels;     ///< attached wheels, by creation serial
    std::vector<JointState*> joints;        ///< joints that use this body (own or connected)
    std::vector<BodyState*> noCollide;      ///< bodies linked by a joint that disables their contacts

    Vector3 com;                      ///< centre of mass, body axes, metres
    Vector3 pos;                      ///< object world pose last synchronised
    Quaternion rot;
    Vector3 preVelocity;              ///< linear velocity at the start of the step, m/s
    int depth = 0;                    ///< number of ancestors of its object

    bool movePending = false;         ///< MovePosition/MoveRotation waiting for the step
    Vector3 movePos;
    Quaternion moveRot;

    bool dirty = false;
    uint32_t warned = 0;

    Vector3 LinearVelocity() const;
};

}  // namespace engine::detail
