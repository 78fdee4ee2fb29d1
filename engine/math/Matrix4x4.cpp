/*
 * Builds, multiplies, inverts and takes apart 4x4 transform and projection matrices. The builders
 * start from identity or zeros and fill in the elements that differ, with TRS and LookAtLH both
 * resting on Rotate. Inverse and Determinant share one set of 2x2 minors, and Rotation relies on
 * LossyScale to strip the scale first.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// 2x2 sub-determinants of the top two rows (s) and the bottom two rows (c), and the determinant built
// from them (Laplace expansion along the row pairs).
struct Minors {
    // Both arrays list the column pairs in the order 01, 02, 03, 12, 13, 23.
    float s[6];
    float c[6];
    float det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors n;
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Each s is multiplied by the c of the two columns it leaves out, so the indices in a term add
    // up to 5.
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
            n.s[5] * n.c[0];
    return n;
}

}  // namespace

// Scaling the columns of the rotation gives rotation * scale without a full matrix product. The
// bottom row stays 0, 0, 0, 1.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.SetPosition(pos);
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity;
    r.SetPosition(v);
    return r;
}

// Expects a unit quaternion, as nothing here normalises it; another length would bring in scale or
// skew. A quarter turn about z has z = w = 0.7071, so r(0, 0) is 0 and r(1, 0) is 1: the x axis
// turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = identity;
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r = identity;
    r(0, 0) = v.x;
    r(1, 1) = v.y;
    r(2, 2) = v.z;
    return r;
}

// Needs a nonzero aspect and different near and far planes. With near 1 and far 3 the z row is 2 *
// z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    // Starts from zeros, not identity, because r(3, 3) must stay 0 for clip w to equal view z.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;
    return r;
}

// Each axis is scaled to length 2 and then shifted to centre on 0. With left 0 and right 800, x
// becomes 0.0025 * x - 1, so 800 lands on 1. The two bounds of an axis must differ, as their
// difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix4x4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::LookAtLH(Vector3 eye, Vector3 target, Vector3 up) {
    const Quaternion inverseRotation = Quaternion::Inverse(Quaternion::LookRotation(target - eye, up));
    Matrix4x4 r = Rotate(inverseRotation);
    // Undoing "rotate, then move to eye" means moving by -eye first, so the offset has to be
    // rotated as well. This puts eye at the view origin.
    r.SetPosition(inverseRotation * -eye);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Matrix4x4& a = *this;
    const Minors n = ComputeMinors(a);
    const float s0 = n.s[0], s1 = n.s[1], s2 = n.s[2], s3 = n.s[3], s4 = n.s[4], s5 = n.s[5];
    const float c0 = n.c[0], c1 = n.c[1], c2 = n.c[2], c3 = n.c[3], c4 = n.c[4], c5 = n.c[5];
    const float det = n.det;
    // A determinant that overflowed or is NaN also gives zero. The test against 0 is exact, so a
    // tiny nonzero determinant is still inverted.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    const float k = 1.0f / det;
    Matrix4x4 r;
    // Adjugate divided by the determinant. The first two result columns combine the bottom-row
    // minors c with rows 1 and 0 of a; the last two combine the top-row minors s with rows 3 and
    // 2.
    r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
    r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
    r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
    r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
    r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
    r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
    r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
    r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
    r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
    r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
    r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
    r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
    r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
    r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
    r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
    r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
    return r;
}

float Matrix4x4::Determinant() const { return ComputeMinors(*this).det; }

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
}

bool Matrix4x4::IsIdentity() const { return *this == identity; }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p, 1.0f};
    // With w = 0 there is no finite point to divide down to, so x, y and z are returned undivided.
    const float invW = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return {r.x * invW, r.y * invW, r.z * invW};
}

Vector3 Matrix4x4::LossyScale() const {
    const Vector3 sx = GetColumn(0).XYZ();
    const Vector3 sy = GetColumn(1).XYZ();
    const Vector3 sz = GetColumn(2).XYZ();
    // The triple product is the determinant of the upper 3x3 part. Column lengths cannot tell
    // which axis was flipped, so the sign goes to x: a scale of (1, -2, 3) reads back as (-1, 2,
    // 3).
    const float mirror = Vector3::Dot(Vector3::Cross(sx, sy), sz) < 0.0f ? -1.0f : 1.0f;
    return {sx.Magnitude() * mirror, sy.Magnitude(), sz.Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
    const Vector3 scale = LossyScale();
    // Stops before the divisions below; a flattened axis has no direction to recover.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return Quaternion::identity;
    // A negative scale.x flips this axis back, leaving a right-handed set that a quaternion can
    // express. An unrotated scale of (1, -2, 3) therefore reads as a half turn about z.
    const Vector3 xAxis = GetColumn(0).XYZ() / scale.x;
    const Vector3 yAxis = GetColumn(1).XYZ() / scale.y;
    // Re-orthogonalise so a skewed matrix still yields a proper rotation.
    const Vector3 zAxis = Vector3::Cross(xAxis, yAxis).Normalized();
    // zAxis is already perpendicular to xAxis, so a skewed matrix keeps its x direction and only y
    // and z are bent to fit.
    const Vector3 yOrtho = Vector3::Cross(zAxis, xAxis).Normalized();
    return Quaternion::FromAxes(xAxis.Normalized(), yOrtho, zAxis);
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

// Rounding differences count as unequal, which makes IsIdentity strict too. A matrix holding NaN
// does not equal even itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}

}  // namespace engine
