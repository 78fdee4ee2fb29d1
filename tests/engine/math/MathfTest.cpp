/*
 * Checks the scalar helpers at the inputs where they are easiest to get wrong: exact halves,
 * negative values, signed zero, angles across 360 and zero time steps. Most tests call a function
 * once and compare with a value worked out by hand. The SmoothDamp tests instead run a simulation
 * loop, feeding the returned value and the velocity held by the caller back into the next call.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // 2.5 goes down to 2 but 3.5 goes up to 4; rounding halves away from zero would give 3 for the
    // first.
    const Case cases[] = {{0.5f, 0},  {1.5f, 2},  {2.5f, 2},   {3.5f, 4},  {-0.5f, 0}, {-1.5f, -2},
                          {-2.5f, -2}, {0.49f, 0}, {0.51f, 1}, {2.6f, 3},  {-2.6f, -3}, {7.0f, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        // -0.0f equals 0.0f in this comparison, so the -0.5 row passes with either zero.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
}

TEST(Mathf, FloorAndCeilRoundTowardTheirSide) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.999f), 1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.001f), 2);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // -0.0f compares equal to zero, so it must give 1 even though its sign bit is set.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, LerpClampsAndInverseLerpUndoesIt) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // 2 + (4 - 2) * 1.5 = 5, past the end value that Lerp stops at.
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // (9 - 2) / (4 - 2) is 3.5, which is clamped to 1.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // no division by zero
}

TEST(Mathf, AnglesWrapTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180, so a half turn is +180 whichever way the target is
    // written. 720 is two whole turns, leaving 30, and 190 becomes 190 - 360 = -170.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 30, 30}, {0, 190, -170}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
    }
    // The short way is +20, and half of it gives 360; the result is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);  // arrives exactly
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-6f);
    // The result stays non-negative: -0.5 becomes -0.5 + 3 = 2.5, where std::fmod would return
    // -0.5.
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 3.0f), 2.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(1.0f, 3.0f), 1.0f, 1e-6f);
    // The wave has a period of 6. At 4 it is one past the peak of 3, so it reads 2; 7 is one into
    // the next period and reads 1.
    EXPECT_NEAR(Mathf::PingPong(4.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(7.0f, 3.0f), 1.0f, 1e-6f);
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 5.0f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
}

TEST(Mathf, SmoothDampWithZeroSmoothTimeIsFinite) {
    float velocity = 0.0f;
    const float out = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.0f, kInfinity, 0.02f);
    EXPECT_TRUE(std::isfinite(out));
    // The velocity is written back for the next call, so a NaN or infinity left in it would spoil
    // later steps.
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(out, 10.0f, 1e-3f);  // the shortest smooth time all but arrives within one step
    EXPECT_LE(out, 10.0f);
}

TEST(Mathf, SmoothDampWithZeroDeltaTimeStaysPut) {
    float velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 10.0f, velocity, 0.5f, kInfinity, 0.0f), 2.0f);
    EXPECT_TRUE(std::isfinite(velocity));
    velocity = 0.0f;
    // Already at the target with no time passing: neither the value nor the velocity may change.
    EXPECT_EQ(Mathf::SmoothDamp(10.0f, 10.0f, velocity, 0.5f, kInfinity, 0.0f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampConvergesMonotonicallyWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed;
    };
    // The last row is capped at 20 units per second, so 100 units take at least 5 of the 10
    // seconds that 500 steps of 0.02 cover.
    const Case cases[] = {{0, 10, 0.3f, kInfinity}, {10, -5, 0.1f, kInfinity}, {0, 100, 0.5f, 20.0f}};
    for (const Case& c : cases) {
        float value = c.from;
        float velocity = 0.0f;
        float previous = value;
        for (int step = 0; step < 500; ++step) {
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, 0.02f);
            // Never past the target, never back toward the start.
            if (c.to > c.from) {
                // ASSERT ends the test at the first bad step instead of reporting up to 500
                // failures.
                ASSERT_LE(value, c.to);
                ASSERT_GE(value, previous);
            } else {
                ASSERT_GE(value, c.to);
                ASSERT_LE(value, previous);
            }
            previous = value;
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int step = 0; step < 50; ++step) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.2f, 5.0f, 0.02f);
        // The cap allows 5 * 0.02 = 0.1 units a step, with one percent of slack for rounding.
        EXPECT_LE(value - before, 5.0f * 0.02f * 1.01f);
    }
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
    float velocity = 0.0f;
    float angle = 350.0f;
    // The angle is fed back unwrapped, so it ends at 370 and not at the equivalent 10.
    for (int step = 0; step < 200; ++step) angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, kInfinity, 0.02f);
    EXPECT_NEAR(angle, 370.0f, 1e-2f);  // went up through 360, not down through 180
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The gap of 0.5 is half a millionth of the value, while the rejected 0.001 above is a
    // thousandth of its value.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // A relative tolerance shrinks with the operands, so even 1e-10 does not count as zero.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-10f));
}

}  // namespace
}  // namespace engine
