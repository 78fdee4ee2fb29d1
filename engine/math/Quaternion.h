#pragma once
// Rotations as unit quaternions (x, y, z, w). Euler angles in degrees apply Z, then X, then Y.

#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A rotation. `==` is approximate and treats q and -q as the same rotation.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static const Quaternion identity;

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    /// Rotation by z degrees about Z, then x about X, then y about Y (q = qY * qX * qZ).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    /// Euler(angles.x, angles.y, angles.z).
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    /// Rotation by `degrees` about `axis` (any length; identity for a zero axis), clockwise seen from the axis tip.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation whose forward (+Z) is `forward` and whose up is as close to `upwards` as possible.
    /// Identity for a zero `forward`; when `upwards` is parallel to `forward`, the shortest turn from +Z.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    /// Shortest rotation taking direction `from` to direction `to` (180 degrees about a perpendicular when opposite).
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// The rotation taking +X, +Y, +Z to the given orthonormal axes (the columns of a rotation matrix).
    static Quaternion FromAxes(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis);
    /// The opposite rotation.
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle between two rotations in degrees, 0..180.
    static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation along the shortest arc; `t` limited to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shortest arc; `t` limited to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Turns `from` toward `to` by at most `maxDegrees` (negative turns away), never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    /// `q` scaled to unit length; identity when `q` is (nearly) zero.
    static Quaternion Normalize(Quaternion q);

    /// Unit-length copy; identity when (nearly) zero.
    Quaternion Normalized() const { return Normalize(*this); }
    /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    /// At pitch +-90 the yaw and roll share one axis; the whole turn goes to yaw and roll reads 0.
    Vector3 EulerAngles() const;
    /// Angle in degrees (0..360) and unit axis; axis (1, 0, 0) for the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
};

/// Rotation `b` followed by rotation `a`.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// `v` rotated by `q`.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

/// Approximate: true when |dot| > 1 - 1e-6 (q and -q are the same rotation).
constexpr bool operator==(Quaternion a, Quaternion b) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

/// "(0.00000, 0.00000, 0.00000, 1.00000)".
std::string ToString(const Quaternion& q);

}  // namespace engine

// Conventions: left-handed, Y up, Z forward. A positive angle about an axis turns clockwise seen from the
// axis tip looking toward the origin: Euler(0, 90, 0) turns forward to right, Euler(90, 0, 0) pitches
// forward down to (0, -1, 0). The product formulas are the ordinary ones; handedness only decides how the
// result is drawn.
