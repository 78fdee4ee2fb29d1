/*
 * Fixes the conventions the rotation code has to keep: which way positive angles turn, the order
 * in which Euler angles apply, and the range they read back in. Results are mostly compared as
 * rotations or by what they do to a vector, since a quaternion and its negation are the same
 * rotation and different Euler triples can be too. The remaining checks cover inputs with no
 * unique answer, such as zero axes, vertical directions, opposite vectors and pitch at 90 degrees.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

TEST(Quaternion, AxisConventions) {
    // Positive pitch looks down, positive yaw turns right, positive roll tips up toward left.
    EXPECT_TRUE(Near(Vector3::down, Quaternion::Euler(90, 0, 0) * Vector3::forward));
    EXPECT_TRUE(Near(Vector3::right, Quaternion::Euler(0, 90, 0) * Vector3::forward));
    EXPECT_TRUE(Near(Vector3::left, Quaternion::Euler(0, 0, 90) * Vector3::up));
    // An axis of length 7 must turn by the same 90 degrees, so the axis length may not leak into
    // the result.
    EXPECT_TRUE(Near(Vector3::right, Quaternion::AngleAxis(90, Vector3::up * 7.0f) * Vector3::forward));
    // A zero axis gives no direction to turn about, so no rotation is applied.
    EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::zero) == Quaternion::identity);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const float x = 30, y = 50, z = 70;
    // A product applies its rightmost factor first, so z acts first, then x, then y.
    const Quaternion composed = Quaternion::AngleAxis(y, Vector3::up) * Quaternion::AngleAxis(x, Vector3::right) *
                                Quaternion::AngleAxis(z, Vector3::forward);
    EXPECT_TRUE(SameRotation(composed, Quaternion::Euler(x, y, z), 1e-4f));
    // A different order is a different rotation, so the check above can fail.
    const Quaternion otherOrder = Quaternion::AngleAxis(z, Vector3::forward) *
                                  Quaternion::AngleAxis(x, Vector3::right) * Quaternion::AngleAxis(y, Vector3::up);
    EXPECT_FALSE(SameRotation(otherOrder, Quaternion::Euler(x, y, z), 1.0f));
    // Applied to a vector: roll first, then pitch, then yaw.
    const Vector3 v{0.3f, -0.2f, 0.9f};
    const Vector3 stepwise =
        Quaternion::AngleAxis(y, Vector3::up) * (Quaternion::AngleAxis(x, Vector3::right) *
                                                 (Quaternion::AngleAxis(z, Vector3::forward) * v));
    EXPECT_TRUE(Near(stepwise, Quaternion::Euler(x, y, z) * v));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    // Negative angles come back with 360 added, so -10 reads as 350. Pitch reads back within 90
    // degrees of level, as 0 to 90 or 270 to 360, so 120 becomes 180 - 120 = 60 with yaw and roll
    // each turned by 180.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 270}, {45, 180, 270}},
        {{89, 30, 60}, {89, 30, 60}},
        {{-89.5f, 100, 10}, {270.5f, 100, 10}},
        {{89.99f, 15, 25}, {89.99f, 15, 25}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch past vertical reads as a flip of yaw and roll
    };
    for (const Case& c : cases) {
        const Vector3 read = Quaternion::Euler(c.in).EulerAngles();
        // Near compares plain numbers, so 359.999 would not match an expected 0 although the
        // rotations almost agree.
        EXPECT_TRUE(Near(c.expected, read, 2e-2f)) << ToString(c.in);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            // The upper bound is strict. Adding 360 to a tiny negative angle such as -1e-6 rounds
            // to exactly 360 in float, and that must not be returned.
            EXPECT_LT(read[i], 360.0f);
        }
    }
}

TEST(Quaternion, EulerRoundTripsAtThePitchSingularity) {
    // At pitch +-90 yaw and roll turn about the same axis; the read-back must still be the same rotation.
    const Vector3 inputs[] = {{90, 0, 0},     {90, 30, 0},  {90, 30, 40},       {-90, 30, 40},
                              {270, 200, 10}, {89.9999f, 70, 20}, {-89.9999f, 5, 300}, {90.0001f, 45, 45}};
    // Inputs sit exactly on the singularity and a ten-thousandth of a degree to either side of it,
    // so both the special case and the ordinary path next to it are covered.
    for (const Vector3& in : inputs) {
        const Quaternion q = Quaternion::Euler(in);
        const Vector3 read = q.EulerAngles();
        // The angles themselves are not compared, because here many yaw and roll pairs describe
        // one rotation.
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(read), 5e-2f)) << ToString(in) << " read " << ToString(read);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
    }
    // Exactly vertical: the whole turn goes to yaw. Pitching up 90 turns roll the other way.
    EXPECT_TRUE(Near(Vector3{90, 350, 0}, Quaternion::Euler(90, 30, 40).EulerAngles(), 2e-2f));
    // At pitch -90 yaw and roll add up, 30 + 40 = 70. At +90 they subtract, 30 - 40 = -10, which
    // reads as 350.
    EXPECT_TRUE(Near(Vector3{270, 70, 0}, Quaternion::Euler(-90, 30, 40).EulerAngles(), 2e-2f));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
    // None of these is vertical, and an added one must not be: up.y would then be 0 and fail the
    // check below. The last comes closest, about 11 degrees from straight down.
    const Vector3 forwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}, {0.01f, -1, 0.2f}};
    for (const Vector3& f : forwards) {
        const Quaternion q = Quaternion::LookRotation(f);
        EXPECT_TRUE(Near(f.Normalized(), q * Vector3::forward)) << ToString(f);
        const Vector3 up = q * Vector3::up;
        EXPECT_NEAR(Vector3::Dot(up, f.Normalized()), 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f) << "up stays on the upper side";
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f) << "no roll: right stays level";
    }
    // A zero forward has no direction to look in.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);
    // Forward along up: still points forward, without NaN.
    const Quaternion straightUp = Quaternion::LookRotation(Vector3::up);
    // Only the forward direction is checked, since the roll is not determined when forward and up
    // are parallel.
    EXPECT_TRUE(Near(Vector3::up, straightUp * Vector3::forward));
    // A custom up: looking forward with up = right rolls the view.
    EXPECT_TRUE(Near(Vector3::right, Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up));
}

TEST(Quaternion, FromToRotationIncludingOppositeVectors) {
    struct Case {
        Vector3 from, to;
    };
    // The last three rows are opposite vectors. Their cross product is zero and gives no axis, so
    // some perpendicular axis has to be chosen instead. The row with up * 4 has no turn at all and
    // unequal lengths.
    const Case cases[] = {{Vector3::forward, Vector3::right}, {Vector3::up, Vector3{1, 1, 0}},
                          {Vector3{1, 2, 3}, Vector3{-3, 0.5f, 2}}, {Vector3::up, Vector3::up * 4.0f},
                          {Vector3::up, Vector3::down},            {Vector3::forward, Vector3::back},
                          {Vector3{1, 2, 3}, Vector3{-1, -2, -3}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // The result must be a unit quaternion, as a scaled one would not be a pure rotation.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(c.to.Normalized(), q * c.from.Normalized())) << ToString(c.from) << " -> " << ToString(c.to);
        // This demands the shortest turn. An extra twist about the target direction would still
        // pass the check above but give a larger angle, unless the vectors are opposite.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
}

TEST(Quaternion, SlerpAndLerpEndpointsAndMidpoint) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 110, 0);
    const Quaternion halfway = Quaternion::Euler(0, 60, 0);
    EXPECT_TRUE(SameRotation(a, Quaternion::Slerp(a, b, 0.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(b, Quaternion::Slerp(a, b, 1.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(halfway, Quaternion::Slerp(a, b, 0.5f), 1e-3f));
    EXPECT_TRUE(SameRotation(b, Quaternion::Slerp(a, b, 7.0f), 1e-3f));  // clamped
    // 10 + 1.5 * 100 = 160 degrees, so the unclamped form carries on past b at the same rate.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 160, 0), Quaternion::SlerpUnclamped(a, b, 1.5f), 1e-2f));
    EXPECT_TRUE(SameRotation(a, Quaternion::Lerp(a, b, -1.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(b, Quaternion::Lerp(a, b, 1.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(halfway, Quaternion::Lerp(a, b, 0.5f), 1e-3f));  // symmetric: nlerp midpoint is exact
    // The short way round, also when the second is the negated form of a nearby rotation.
    const Quaternion c = Quaternion::Euler(0, 350, 0);
    const Quaternion d = Quaternion::Euler(0, 30, 0);
    // d and negD have dot products with c of opposite sign, so one of the two Slerp calls has to
    // flip an endpoint. Without the flip it would go the long way, and its midpoint would be 190
    // degrees instead of 10.
    const Quaternion negD{-d.x, -d.y, -d.z, -d.w};
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 10, 0), Quaternion::Slerp(c, d, 0.5f), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 10, 0), Quaternion::Slerp(c, negD, 0.5f), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 10, 0), Quaternion::Lerp(c, negD, 0.5f), 1e-3f));
}

TEST(Quaternion, InverseAngleAndRotateTowards) {
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    EXPECT_TRUE(SameRotation(Quaternion::identity, q * Quaternion::Inverse(q), 1e-3f));
    const Vector3 v{1, 2, 3};
    // Checks the inverse through vectors as well, since rotating and then undoing it must return
    // the original point.
    EXPECT_TRUE(Near(v, Quaternion::Inverse(q) * (q * v), 1e-5f));

    const Quaternion from = Quaternion::identity;
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
    // The last argument is a limit in degrees: 30 of the 90 are covered.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 30, 0), Quaternion::RotateTowards(from, to, 30.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(to, Quaternion::RotateTowards(from, to, 1000.0f), 1e-3f));  // no overshoot
}

TEST(Quaternion, ToAngleAxisInvertsAngleAxis) {
    float angle = 0.0f;
    Vector3 axis;
    // The axis comes back with unit length: (0, 3, 4) has length 5 and reads as (0, 0.6, 0.8).
    Quaternion::AngleAxis(75.0f, Vector3{0, 3, 4}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(Vector3{0, 0.6f, 0.8f}, axis));
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // The identity has no axis of its own, so only its unit length is required, which also rules
    // out NaN.
    EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-6f);
}

TEST(Quaternion, EqualityTreatsNegationAsTheSameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // The two differ by one degree, for which the dot product is still about 0.99996, so the
    // equality threshold has to be tighter than that.
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
}

}  // namespace
}  // namespace engine
