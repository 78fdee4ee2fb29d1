/*
 * Returns gtest AssertionResults instead of bools, so a failed EXPECT_TRUE prints both values. The
 * Near overloads stop at the first element outside an absolute tolerance. SameRotation measures
 * the angle between the quaternions instead of comparing components.
 */
#pragma once
// Component-wise near-equality checks for the math tests.

#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace engine::test {

inline testing::AssertionResult Near(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) {
        // The test is a negated <= and not a plain >, because comparisons with NaN are false and a
        // NaN component has to count as a mismatch.
        if (!(std::fabs(expected[i] - actual[i]) <= tolerance)) {
            return testing::AssertionFailure() << "expected " << ToString(expected) << " got (" << actual.x << ", "
                                               << actual.y << ", " << actual.z << ")";
        }
    }
    return testing::AssertionSuccess();
}

/// Same rotation (q and -q agree), within `degrees`.
inline testing::AssertionResult SameRotation(const Quaternion& expected, const Quaternion& actual,
                                             float degrees = 1e-2f) {
    const float angle = Quaternion::Angle(expected, actual);
    // A NaN angle fails this comparison too and falls through to the failure.
    if (angle <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << ToString(expected) << " got " << ToString(actual) << " ("
                                       << angle << " degrees apart)";
}

inline testing::AssertionResult Near(const Matrix4x4& expected, const Matrix4x4& actual, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        // Storage is by column, so a reported element 12 is row 0, column 3.
        if (!(std::fabs(expected.m[i] - actual.m[i]) <= tolerance)) {
            return testing::AssertionFailure() << "element " << i << ": expected\n"
                                               << ToString(expected) << "got\n"
                                               << ToString(actual);
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace engine::test
