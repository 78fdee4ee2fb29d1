#pragma once
// A registered collider's world-side state (internal to engine/physics).
// Threading: main thread only.

#include <memory>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/ActorTag.h"
#include "engine/physics/detail/BakeCache.h"
#include "engine/physics/detail/ShapeGeom.h"

namespace engine {
class Collider;
}

namespace engine::detail {

class WorldImpl;
struct BodyState;

struct ColliderState {
    ActorTag tag{ActorKind::Collider};
    WorldImpl* world = nullptr;
    Collider* collider = nullptr;     ///< the registered component (valid while registered)
    uint64_t serial = 0;
    size_t slot = 0;                  ///< index in the world's list

    // Shape.
    ShapeGeom geom;
    std::unique_ptr<btCollisionShape> shape;  ///< unique to this collider: its user pointer is this state
    std::shared_ptr<const BakedMesh> baked;   ///< keeps mesh data alive while the shape uses it
    BakeKey waitFor;                          ///< bake this collider waits for
    bool waiting = false;
    bool valid = false;                       ///< shape built and usable
    bool trigger = false;                     ///< as built
    bool wheel = false;                       ///< a wheel collider: no shape, no object
    bool controllerShape = false;             ///< a character controller
    Vector3 builtScale{1, 1, 1};

    // Placement: either a child of its body's compound, or its own collision object.
    BodyState* body = nullptr;
    int child = -1;                           ///< index in the body's compound (or 0 for a direct shape)
    std::unique_ptr<btCollisionObject> object;
    ObjectRole role = ObjectRole::None;

    // What the last synchronisation saw.
    Vector3 pos;                              ///< the object's world position
    Quaternion rot;                           ///< the object's world rotation
    uint64_t chainKey = 0;                    ///< identity of the parent chain
    uint64_t localKey = 0;                    ///< local poses between this object and its body's object
    int layer = 0;

    bool dirty = false;                       ///< queued for rebuilding
    bool shapeDirty = true;                   ///< Describe() may have changed
    uint32_t warned = 0;                      ///< log lines already written, one bit per kind

    /// The shape frame in world space (object pose moved by the shape offset).
    btTransform ShapeWorld() const;
    /// Velocity of what this collider moves with, m/s (0 for static colliders).
    Vector3 Velocity() const;
};

}  // namespace engine::detail
