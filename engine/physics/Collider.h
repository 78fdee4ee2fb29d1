#pragma once
// Base of every collider. A collider joins the physics world of its scene while it is enabled and its object is
// active; it belongs to the nearest enabled Rigidbody on its object or above it (colliders of one body form a
// compound shape and never touch each other), or is static when there is none.
//
// The shape is scaled by the object's world scale (absolute values). A degenerate shape (zero or non-finite
// size, a mesh without volume or triangles) is refused with a log line; the collider then has no shape and
// nothing sees it until it gets a valid one. Property setters take effect before the next physics step or query.
// Threading: main thread only.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Bounds.h"
#include "engine/physics/detail/ShapeDesc.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderState;
class WorldImpl;
}

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    /// A trigger reports overlaps (OnTrigger*) instead of colliding.
    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value);

    /// The rigid body this collider belongs to, or nullptr (static).
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider is in a world with a valid shape.
    bool HasShape() const;
    /// World-space box around the shape (zero-sized at the object's position when it has none).
    Bounds GetBounds() const;

    /// Order of creation; copies are newer than their originals. Queries and messages are sorted by it.
    uint64_t CreationSerial() const { return serial.value; }

    void OnEnable() override;
    void OnDisable() override;

    /// Describes the shape in the object's local space (unscaled).
    virtual detail::ShapeDesc Describe() const = 0;

protected:
    /// The world-side state while registered, else nullptr.
    detail::ColliderState* LiveState() const { return state.Get(); }
    /// Tells the world that Describe() changed.
    void ShapeChanged();

private:
    friend class detail::WorldImpl;
    friend struct detail::ColliderState;
    friend class Physics;

    /// A creation number that a copy does not inherit.
    struct Serial {
        Serial();
        Serial(const Serial&);
        Serial& operator=(const Serial&) { return *this; }
        uint64_t value;
    };

    bool trigger = false;
    Serial serial;
    RuntimeOnly<detail::ColliderState*> state;  // set while registered with a world
};

}  // namespace engine
