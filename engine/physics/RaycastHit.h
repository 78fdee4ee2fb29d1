#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// What a ray or line cast hit. The collider pointer is valid until that collider is removed; keep a Ref<> to
/// hold on to it across frames.
struct RaycastHit {
    Vector3 point;               ///< metres, world space
    Vector3 normal;              ///< unit surface normal at the point, facing the ray's origin side
    float distance = 0.0f;       ///< metres from the ray's origin
    Collider* collider = nullptr;

    /// The hit collider's rigid body, or nullptr.
    Rigidbody* GetRigidbody() const;
    SceneObject* GetObject() const;
    Transform* GetTransform() const;
};

}  // namespace engine
