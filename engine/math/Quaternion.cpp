/*
 * Builds, blends and takes apart unit-quaternion rotations. The builders turn angles, axes or
 * direction pairs into half-angle sines and cosines, and near-zero axes or directions give
 * identity instead of a division by a tiny length. Blending forms a weighted sum that Normalize
 * brings back to unit length, and RotateTowards reaches SlerpUnclamped with a fraction worked out
 * from Angle. No mutable state is shared, so calls may come in any order.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Half-angle rotation about one principal axis.
Quaternion AxisTurn(int axis, float degrees) {
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    Quaternion q{0.0f, 0.0f, 0.0f, std::cos(half)};
    // `axis` must be 0, 1 or 2, since another index would overwrite w. 90 degrees about axis 1
    // gives (0, 0.7071, 0, 0.7071).
    q[axis] = s;
    return q;
}

// Angle in degrees wrapped into [0, 360); -0 reads as 0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    // A tiny negative such as -1e-9 becomes just under 360 in double and rounds up to 360.0f, so
    // the upper end is checked again after the cast.
    return (result >= 360.0f || result == 0.0f) ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The right-hand factor acts first. EulerAngles assumes this same order, so the two must
    // change together.
    return AxisTurn(1, yDegrees) * AxisTurn(0, xDegrees) * AxisTurn(2, zDegrees);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Magnitude();
    if (length < 1e-6f) return identity;
    const float half = degrees * kDeg2Rad * 0.5f;
    const Vector3 v = axis * (std::sin(half) / length);
    return {v.x, v.y, v.z, std::cos(half)};
}

Quaternion Quaternion::FromAxes(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis) {
    // Largest-diagonal method: divide by the biggest of the four candidates for accuracy.
    const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
    const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
    const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        // trace + 1 equals 4 * w * w, so s is 4w and the off-diagonal differences divide straight
        // into x, y and z. A 90 degree turn about Y has trace 1: s = 2.828 and y = 2 / 2.828 =
        // 0.7071.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // With a trace of zero or less w may be near 0, so s is built from x instead. A half turn
        // about X has diagonal (1, -1, -1), giving s = 4, x = 1 and w = 0.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(upwards, f);
    const float rLength = r.Magnitude();
    // The cross product also vanishes for a zero `upwards`, which therefore takes this path too.
    if (rLength < 1e-6f) return FromToRotation(Vector3::forward, f);
    r /= rLength;
    // f and r are perpendicular unit vectors, so their cross product is already unit length.
    return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return identity;
    const float cosine = Vector3::Dot(a, b);
    if (cosine >= 1.0f - 1e-6f) return identity;
    // Near 180 degrees both the cross product and 1 + cosine approach zero, so the general formula
    // below would lose the axis.
    if (cosine <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any perpendicular; prefer one that keeps up/down stable.
        Vector3 axis = Vector3::Cross(Mathf::Abs(a.y) < 0.9f ? Vector3::up : Vector3::right, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = Vector3::Cross(a, b);
    // The parts are sin(angle) and 1 + cos(angle), which share the factor 2 * cos(angle / 2);
    // normalising removes it and leaves the half-angle form without any trigonometry. At 90
    // degrees (axis, 1) becomes (0.7071 * axis, 0.7071).
    return Normalize({axis.x, axis.y, axis.z, 1.0f + cosine});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength < kEpsilon) return identity;
    const float inv = 1.0f / sqrLength;
    // Dividing the conjugate by the squared length keeps q * Inverse(q) at identity even when q is
    // not unit length.
    return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // Snaps to exactly 0 below roughly 0.16 degrees, which RotateTowards relies on before it
    // divides. Inputs must be unit length, as the dot product is not rescaled.
    return cosine > 1.0f - 1e-6f ? 0.0f : std::acos(cosine) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {  // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations sine approaches 0, so the plain linear weights stay in use.
    if (cosine < 1.0f - 1e-6f) {
        const float theta = std::acos(Mathf::Min(cosine, 1.0f));
        const float sine = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sine;
        wb = std::sin(t * theta) / sine;
    }
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    // Folding the sign into the weight flips b onto the shorter arc without copying it.
    const float wb = t * sign;
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees between them and maxDegrees 30, t is 1/3. A negative limit gives a negative
    // t, which extrapolates away from `to`.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-6f) return identity;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Vector3 Quaternion::EulerAngles() const {
    // In double: near pitch +-90 the yaw and roll terms are products with cos(pitch) and lose digits fast.
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-12) return Vector3::zero;
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix R = Ry * Rx * Rz, row-column indices.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // m12 = -sin(pitch); m10, m11 = cos(pitch) * (sin, cos)(roll); m02, m22 = cos(pitch) * (sin, cos)(yaw).
    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    // cosPitch is never negative, so pitch lies in -90..90 before wrapping; -30 is returned as
    // 330.
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Here m02 and m22 are near 0 and hold no usable yaw. With roll fixed at 0, m20 and m00
        // are -sin(yaw) and cos(yaw): Euler(90, 30, 10) reads back as about (90, 20, 0).
        yaw = std::atan2(-m20, m00);
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * kToDegrees), WrapDegrees(yaw * kToDegrees), WrapDegrees(roll * kToDegrees)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // For a unit quaternion this is the sine of the half angle, the length of (x, y, z); the Max
    // stops rounding from feeding a negative to sqrt.
    const float sine = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    if (sine < 1e-6f) {
        angle = 0.0f;
        axis = Vector3::right;
        return;
    }
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
    axis = Vector3{q.x, q.y, q.z} / sine;
}

}  // namespace engine
