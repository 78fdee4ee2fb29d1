#pragma once
// What a collision message tells the object it reaches.

#include <span>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// A collision as OnCollisionEnter/Stay/Exit receive it. Every pointer is valid only during the call; keep a
/// Ref<> to hold on to anything.
struct Collision {
    Collider* collider = nullptr;       ///< the other collider
    Collider* thisCollider = nullptr;   ///< this object's collider in the contact
    Rigidbody* rigidbody = nullptr;     ///< the other collider's rigid body, or nullptr
    SceneObject* gameObject = nullptr;  ///< the other collider's object
    Transform* transform = nullptr;     ///< its transform
    Vector3 relativeVelocity;           ///< m/s: the other body's velocity minus this one's, at the start of the step
    Vector3 impulse;                    ///< N·s: total impulse the contact applied to this object in the step
    std::span<const ContactPoint> contacts;  ///< empty for an exit

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    /// The contact at `index` (0 <= index < ContactCount()).
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

/// "Collision with <name> at (x, y, z), normal (x, y, z), relative velocity (x, y, z), N contacts".
std::string ToString(const Collision& c);

}  // namespace engine
