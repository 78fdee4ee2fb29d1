/*
 * Holds the out-of-line Vector2 operations, mostly by forwarding to the vector_ops templates that
 * Vector3 also uses, so a change there affects both types.
 */
#include "engine/math/Vector2.h"

#include "engine/math/VectorOps.h"

namespace engine {

Vector2 Vector2::Normalized() const { return vector_ops::Normalized(*this); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

float Vector2::Angle(Vector2 from, Vector2 to) { return vector_ops::Angle(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The sign comes from the 2-D cross product: from (1, 0) to (0, 1) it is 1 * 1 - 0 * 0 = 1,
    // giving +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return vector_ops::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
