/*
 * Implements the Vector3 operations that need more than a line of arithmetic. Several forward to
 * the shared vector_ops templates, while signed angles, projection and spherical interpolation are
 * worked out here from Dot and Cross.
 */
#include "engine/math/Vector3.h"

#include "engine/math/VectorOps.h"

namespace engine {

Vector3 Vector3::Normalized() const { return vector_ops::Normalized(*this); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return vector_ops::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float Vector3::Angle(Vector3 from, Vector3 to) { return vector_ops::Angle(from, to); }

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The cross product points along or against `axis` depending on the turning direction, and
    // only that sign is used, so `axis` need not be unit length.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < kEpsilon) return zero;
    // Dividing by the squared length allows an `onNormal` of any length.
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float lengthA = a.Magnitude();
    const float lengthB = b.Magnitude();
    // A near-zero vector has no direction to turn from, so blend linearly.
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    if (cosine > 1.0f - 1e-6f) return LerpUnclamped(dirA, dirB, t).Normalized() * length;
    // The unit direction in the plane of a and b, perpendicular to a, toward b.
    Vector3 across = dirB - dirA * cosine;
    if (across.SqrMagnitude() < 1e-10f) {  // opposite: any perpendicular will do
        // The 0.9 test avoids crossing dirA with a nearly parallel vector.
        across = Cross(dirA, Mathf::Abs(dirA.y) < 0.9f ? up : right);
    }
    across.Normalize();
    const float angle = std::acos(cosine) * t;
    // (2, 0, 0) to (0, 4, 0) at t = 0.5 turns 45 degrees with length 3, giving about (2.12, 2.12,
    // 0).
    return (dirA * std::cos(angle) + across * std::sin(angle)) * length;
}

}  // namespace engine
