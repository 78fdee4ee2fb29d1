/*
 * Checks the matrix type against independent ways of getting the same answer. TRS matrices built
 * from a shared table of poses are compared with direct quaternion and vector arithmetic, with the
 * product of their factors, with their inverses and with the parts read back out of them. The
 * projection and view tests push points with known results through the matrix, such as plane
 * corners, view edges and the look-at target.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Scales here stay positive because the decomposition test expects each one back unchanged, and a
// mirrored matrix can be split into scale and rotation in several ways. Mirroring has its own
// check in that test.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {10, 20, 30}, {2, 3, 4}},
    {{-5, 0.5f, 8}, {89, 200, -45}, {0.5f, 0.5f, 0.5f}},
    {{100, -30, 7}, {-60, 15, 170}, {1, 10, 0.1f}},
};

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
    for (const Pose& pose : kPoses) {
        const Quaternion rot = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, rot, pose.scale);
        for (const Vector3& p : points) {
            const Vector3 expected = pose.position + rot * Vector3::Scale(pose.scale, p);
            // Both point forms must agree, because the bottom row of a TRS matrix is 0, 0, 0, 1
            // and leaves w at 1.
            EXPECT_TRUE(Near(expected, m.MultiplyPoint3x4(p), 1e-4f));
            EXPECT_TRUE(Near(expected, m.MultiplyPoint(p), 1e-4f));
            // A direction is scaled and rotated but not moved, so the position is missing from the
            // expected value.
            EXPECT_TRUE(Near(rot * Vector3::Scale(pose.scale, p), m.MultiplyVector(p), 1e-4f));
        }
        // The same matrix built from its factors.
        const Matrix4x4 product =
            Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(pose.scale);
        EXPECT_TRUE(Near(m, product, 1e-5f));
    }
}

TEST(Matrix4x4, InverseUndoesTrs) {
    for (const Pose& pose : kPoses) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        EXPECT_TRUE(Near(Matrix4x4::identity, m.Inverse() * m, 1e-4f));
        EXPECT_TRUE(Near(Matrix4x4::identity, m * m.Inverse(), 1e-4f));
    }
}

TEST(Matrix4x4, InverseOfAGeneralMatrix) {
    Matrix4x4 m;
    // Values fill the matrix column by column, so the bottom row is 3, 1, 2, 5. An inverse that
    // assumed a bottom row of 0, 0, 0, 1 would pass the TRS test and fail here.
    const float values[16] = {2, 0, 1, 3, 1, 4, 0, 1, 0, 1, 3, 2, 1, 0, 2, 5};
    for (int i = 0; i < 16; ++i) m.m[i] = values[i];
    EXPECT_TRUE(Near(Matrix4x4::identity, m.Inverse() * m, 1e-5f));
    EXPECT_NEAR(m.Determinant() * m.Inverse().Determinant(), 1.0f, 1e-5f);
    // Flattening y cannot be undone, and the expected answer is the zero matrix, not infinities or
    // NaN.
    EXPECT_TRUE(Near(Matrix4x4::zero, Matrix4x4::Scale({1, 0, 1}).Inverse()));  // singular
}

TEST(Matrix4x4, ProductOrderAndTranspose) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 0, 0});
    const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // t * r rotates first: forward turns to right, then moves by +x.
    EXPECT_TRUE(Near(Vector3{2, 0, 0}, (t * r).MultiplyPoint(Vector3::forward)));
    // r * t moves first: (0, 0, 1) becomes (1, 0, 1), and the right turn takes that to (1, 0, -1).
    EXPECT_TRUE(Near(Vector3{1, 0, -1}, (r * t).MultiplyPoint(Vector3::forward)));
    EXPECT_EQ(t.Transpose().GetRow(3).x, 1.0f);
    EXPECT_EQ(t.GetColumn(3).x, 1.0f);
    // Row 0, column 3 is element 0 + 3 * 4 = 12.
    EXPECT_EQ(t(0, 3), t.m[12]);  // column-major storage
    const Vector4 v{1, 2, 3, 1};
    const Vector4 tv = t * v;
    // With w = 1 the translation applies: 1 + 1 = 2.
    EXPECT_EQ(tv.x, 2.0f);
    EXPECT_EQ(tv.w, 1.0f);
}

TEST(Matrix4x4, DecomposesRotationScaleAndPosition) {
    for (const Pose& pose : kPoses) {
        const Quaternion rot = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, rot, pose.scale);
        EXPECT_TRUE(Near(pose.position, m.GetPosition()));
        EXPECT_TRUE(Near(pose.scale, m.LossyScale(), 1e-4f));
        EXPECT_TRUE(SameRotation(rot, m.Rotation(), 1e-2f));
    }
    // The determinant's sign shows that an axis is mirrored but not which one. The read-back has
    // to put the minus on x here, since putting it on another axis would also change the rotation.
    const Matrix4x4 mirrored = Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0, 30, 0), {-2, 1, 1});
    EXPECT_TRUE(Near(Vector3{-2, 1, 1}, mirrored.LossyScale(), 1e-5f));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 30, 0), mirrored.Rotation(), 1e-2f));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
    const float nearPlane = 0.3f, farPlane = 1000.0f, fovY = 60.0f, aspect = 16.0f / 9.0f;
    const Matrix4x4 p = Matrix4x4::PerspectiveLH(fovY, aspect, nearPlane, farPlane);
    // MultiplyPoint divides by w, which is the view depth, so these are depths after the
    // perspective divide.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, farPlane}).z, 1.0f, 1e-4f);
    EXPECT_EQ((p * Vector4{0, 0, 5, 1}).w, 5.0f);  // clip w is view depth
    // The top edge of the view at depth d is d * tan(fov / 2); the right edge aspect times that.
    const float d = 10.0f;
    // 10 * tan(30 degrees) is about 5.77, and the right edge is 16/9 of that, about 10.26.
    const float halfHeight = d * std::tan(fovY * 0.5f * kDeg2Rad);
    EXPECT_NEAR(p.MultiplyPoint({0, halfHeight, d}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({halfHeight * aspect, 0, d}).x, 1.0f, 1e-5f);
    // Nearer points get smaller depth.
    EXPECT_LT(p.MultiplyPoint({0, 0, 5}).z, p.MultiplyPoint({0, 0, 50}).z);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(Vector3{-1, -1, -1}, o.MultiplyPoint({-4, -2, 1})));
    EXPECT_TRUE(Near(Vector3{1, 1, 1}, o.MultiplyPoint({4, 2, 11})));
    // x = 2 is halfway from the centre to the right edge at 4, and z = 6 is the middle of 1 to 11.
    EXPECT_TRUE(Near(Vector3{0.5f, 0, 0}, o.MultiplyPoint({2, 0, 6})));
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
    const Vector3 eye{3, 4, -5};
    const Vector3 target{-1, 0, 2};
    const Matrix4x4 view = Matrix4x4::LookAtLH(eye, target, Vector3::up);
    const Vector3 ahead = view.MultiplyPoint3x4(target);
    // The offset is (-4, -4, 7), of length 9, so the target must land at (0, 0, 9).
    EXPECT_TRUE(Near(Vector3{0, 0, Vector3::Distance(eye, target)}, ahead, 1e-4f));
    EXPECT_TRUE(Near(Vector3::zero, view.MultiplyPoint3x4(eye), 1e-4f));
    // World up stays on the upper half of the view; the view is the inverse of the viewer's pose.
    EXPECT_GT(view.MultiplyVector(Vector3::up).y, 0.0f);
    // The pose has unit scale because a view matrix only rotates and moves; any other scale would
    // leave a scaled matrix in the product below.
    const Matrix4x4 pose = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one);
    EXPECT_TRUE(Near(Matrix4x4::identity, view * pose, 1e-5f));
}

}  // namespace
}  // namespace engine
