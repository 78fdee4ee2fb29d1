#pragma once
// A 4x4 float matrix for transforms and projections. Column-major: m[col * 4 + row]; vectors are columns
// and a matrix applies to the vector on its right (M * v), so A * B applies B first.

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A 4x4 matrix, column-major. Default-constructed to all zeros; use `identity` for the neutral transform.
struct Matrix4x4 {
    float m[16] = {};  ///< m[col * 4 + row]

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    /// Element at `row`, `col`.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    constexpr Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetColumn(int col, Vector4 v) {
        m[col * 4] = v.x; m[col * 4 + 1] = v.y; m[col * 4 + 2] = v.z; m[col * 4 + 3] = v.w;
    }
    constexpr void SetRow(int row, Vector4 v) { m[row] = v.x; m[4 + row] = v.y; m[8 + row] = v.z; m[12 + row] = v.w; }

    /// Translation, then rotation and scale: M * p = pos + rot * (scale * p).
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    /// Perspective projection: view space looks down +Z; clip w = view z; z = near maps to -1, far to +1.
    static Matrix4x4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// Orthographic projection of the view box to the -1..1 cube; view space looks down +Z (near -> -1, far -> +1).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// World-to-view matrix of a viewer at `eye` looking at `target` (+Z toward the target, +Y near `up`).
    static Matrix4x4 LookAtLH(Vector3 eye, Vector3 target, Vector3 up);

    /// The general inverse; all zeros when the matrix is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    /// True when this equals identity exactly.
    bool IsIdentity() const;

    /// `p` transformed with the projective divide by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// `p` transformed by the upper 3x4 part (affine transforms; no divide).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// `v` transformed by the upper 3x3 part (directions; no translation).
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    /// The translation column.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// Replaces the translation column's x, y, z.
    constexpr void SetPosition(Vector3 p) { m[12] = p.x; m[13] = p.y; m[14] = p.z; }
    /// The rotation of an affine TRS matrix (scale removed; a mirrored matrix reads with x scale negative).
    Quaternion Rotation() const;
    /// Lengths of the basis columns; x is negative when the matrix mirrors (negative determinant).
    Vector3 LossyScale() const;
};

/// Matrix product: (a * b) * v == a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}
/// Exact element-wise equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

/// Four rows of four, one row per line.
std::string ToString(const Matrix4x4& matrix);

}  // namespace engine

// Projection convention: view space is left-handed like the world (x right, y up, +z into the screen).
// PerspectiveLH and Ortho map the view frustum to clip space with z in -1..1 (near -1, far +1), which is
// what GL expects, so the renderer uploads these matrices unchanged. Clip w is +view z for perspective.
// LookAtLH is the inverse of the viewer's TRS with unit scale and LookRotation(target - eye, up).
