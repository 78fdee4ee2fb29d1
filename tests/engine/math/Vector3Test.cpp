/*
 * Checks the vector types, mainly Vector3, on hand-worked values and on degenerate input such as
 * zero, tiny and opposite vectors. Float results go through Near, while EXPECT_EQ on a float marks
 * places where the result has to be exact, such as arriving at a target. The integer vectors are
 * held to exact equality, which their use as hash keys depends on. SmoothDamp is run as a loop,
 * with the caller keeping the velocity between steps.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;

TEST(Vector3, EqualityIsApproximateAtOneHundredThousandth) {
    const Vector3 p{1.0f, 2.0f, 3.0f};
    // These two lines sit on either side of 1e-10, the square of 1e-5. Such equality is not
    // transitive: many small steps, each equal to the last, can add up to an unequal vector.
    EXPECT_TRUE(p == (Vector3{1.0f + 5e-6f, 2.0f, 3.0f}));   // 2.5e-11 squared apart
    EXPECT_FALSE(p == (Vector3{1.0f + 2e-5f, 2.0f, 3.0f}));  // 4e-10 squared apart
    EXPECT_TRUE(p != (Vector3{1.0f, 2.0f, 3.1f}));
}

TEST(Vector3, AxesAreLeftHanded) {
    EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward);
    EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right);
    EXPECT_TRUE(-Vector3::forward == Vector3::back);
}

TEST(Vector3, NormalizedGivesZeroForTinyVectors) {
    EXPECT_TRUE(Near(Vector3{0.6f, 0.0f, 0.8f}, Vector3{3.0f, 0.0f, 4.0f}.Normalized()));
    // A length of 9e-6 falls just under the cut-off, so x becomes 0 where a plain division would
    // give 1.
    EXPECT_EQ(Vector3(9e-6f, 0.0f, 0.0f).Normalized().x, 0.0f);
    Vector3 v{0.0f, 0.0f, 0.0f};
    v.Normalize();
    // Dividing zero by its own length would leave NaN, which fails this comparison.
    EXPECT_EQ(v.SqrMagnitude(), 0.0f);
}

TEST(Vector3, AnglesInDegrees) {
    struct Case {
        Vector3 from, to;
        float unsignedAngle, signedAboutUp;
    };
    // Opposite vectors have a zero cross product and so no side to take the sign from; the
    // expected sign is positive, giving 180. A zero vector has no direction and gives 0.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90.0f, 90.0f},  // turning right is positive about up
        {Vector3::forward, Vector3::left, 90.0f, -90.0f},
        {Vector3::forward, Vector3::back, 180.0f, 180.0f},
        {Vector3::forward, Vector3{1, 0, 1}, 45.0f, 45.0f},
        {Vector3::forward, Vector3::forward * 3.0f, 0.0f, 0.0f},
        {Vector3::zero, Vector3::right, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.unsignedAngle, 1e-3f) << ToString(c.to);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-3f) << ToString(c.to);
    }
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v{2.0f, 3.0f, 4.0f};
    // The length of the second vector must cancel out: 15 / 25 * 5 = 3.
    EXPECT_TRUE(Near(Vector3{0, 3, 0}, Vector3::Project(v, Vector3::up * 5.0f)));
    EXPECT_TRUE(Near(Vector3{2, 0, 4}, Vector3::ProjectOnPlane(v, Vector3::up)));
    EXPECT_TRUE(Near(Vector3::zero, Vector3::Project(v, Vector3::zero)));
    // The dot product with up is -1, so 2 * up is added: (1, -1, 0) becomes (1, 1, 0).
    EXPECT_TRUE(Near(Vector3{1, 1, 0}, Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up)));
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    const Vector3 target{3.0f, 0.0f, 4.0f};  // 5 away
    EXPECT_TRUE(Near(Vector3{0.6f, 0.0f, 0.8f}, Vector3::MoveTowards(Vector3::zero, target, 1.0f)));
    // A step as long as the distance must return the target itself, with no rounding error, hence
    // the exact comparison.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, target, 5.0f).x, 3.0f);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, target, 100.0f).z, 4.0f);
    Vector3 p = Vector3::zero;
    // Five steps of 0.9 cover 4.5 of the 5 units, and the sixth would overshoot, so it has to land
    // exactly.
    for (int i = 0; i < 6; ++i) p = Vector3::MoveTowards(p, target, 0.9f);
    EXPECT_EQ(p.x, target.x);
    EXPECT_EQ(p.z, target.z);
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 start{0.0f, 0.0f, 0.0f};
    const Vector3 target{4.0f, -2.0f, 1.0f};
    Vector3 p = start;
    Vector3 velocity;
    float previousDistance = Vector3::Distance(p, target);
    // 300 steps of 0.02 are 6 seconds, or 24 smooth times, enough to settle within the tolerance
    // below.
    for (int step = 0; step < 300; ++step) {
        p = Vector3::SmoothDamp(p, target, velocity, 0.25f, kInfinity, 0.02f);
        // Still on the start side of the target, and closer every step.
        ASSERT_GE(Vector3::Dot(target - p, target - start), 0.0f);
        const float distance = Vector3::Distance(p, target);
        ASSERT_LE(distance, previousDistance);
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(target, p, 1e-3f));

    Vector3 still;
    const Vector3 instant = Vector3::SmoothDamp(start, target, still, 0.0f, kInfinity, 0.02f);
    // With a zero smooth time one step almost arrives, so the tolerance is looser than for the
    // settled loop.
    EXPECT_TRUE(Near(target, instant, 1e-2f));
    EXPECT_TRUE(std::isfinite(still.x));
}

TEST(Vector3, ClampMagnitudeAndLerp) {
    EXPECT_TRUE(Near(Vector3{0.0f, 0.0f, 2.0f}, Vector3::ClampMagnitude(Vector3{0, 0, 10}, 2.0f)));
    // A vector already shorter than the limit is left alone, not stretched to it.
    EXPECT_TRUE(Near(Vector3{0.0f, 0.0f, 1.0f}, Vector3::ClampMagnitude(Vector3{0, 0, 1}, 2.0f)));
    EXPECT_TRUE(Near(Vector3{2, 0, 0}, Vector3::Lerp(Vector3::zero, Vector3{2, 0, 0}, 3.0f)));
    EXPECT_TRUE(Near(Vector3{6, 0, 0}, Vector3::LerpUnclamped(Vector3::zero, Vector3{2, 0, 0}, 3.0f)));
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    const Vector3 mid = Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f);
    // Length runs from 1 to 3 and is 2 at the middle, while the direction turns half of 90
    // degrees.
    EXPECT_NEAR(mid.Magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward), 45.0f, 1e-3f);
    const Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);  // opposite: some perpendicular
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    // Opposite vectors define no plane to turn in, so the test asks for a right angle and unit
    // length but not for a particular direction.
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, 1e-5f);
}

TEST(Vector3Int, RoundingToCells) {
    const Vector3 p{-0.5f, 1.5f, 2.5f};
    // Floor goes toward negative infinity, so -0.5 gives -1; truncation would give 0.
    EXPECT_EQ(Vector3Int::FloorToInt(p), (Vector3Int{-1, 1, 2}));
    EXPECT_EQ(Vector3Int::CeilToInt(p), (Vector3Int{0, 2, 3}));
    EXPECT_EQ(Vector3Int::RoundToInt(p), (Vector3Int{0, 2, 2}));  // halves to even
    EXPECT_TRUE(Vector3(Vector3Int{1, -2, 3}) == (Vector3{1.0f, -2.0f, 3.0f}));
}

TEST(Vector3Int, ExactEqualityAndHashing) {
    // A hash set needs equal keys to hash equally, which works here because integer equality is
    // exact. The loops insert 5 * 5 * 5 = 125 distinct cells, negatives included, so a smaller set
    // would mean that different cells compared equal.
    std::unordered_set<Vector3Int> cells;
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            for (int z = -2; z <= 2; ++z) cells.insert({x, y, z});
        }
    }
    EXPECT_EQ(cells.size(), 125u);
    // The key is built afresh, so the lookup succeeds by value.
    EXPECT_TRUE(cells.count(Vector3Int{-2, 0, 2}) == 1);
    EXPECT_EQ(Vector3Int(1, 2, 3) + Vector3Int::one * 2, (Vector3Int{3, 4, 5}));
    EXPECT_NE(Vector3Int(1, 2, 3), (Vector3Int{1, 2, 4}));
}

TEST(Vector2, BasicsAndConversions) {
    // Multiplying two vectors works per component, (1 * 3, 2 * 4), and is not a dot product.
    EXPECT_TRUE((Vector2{1.0f, 2.0f} * Vector2{3.0f, 4.0f}) == (Vector2{3.0f, 8.0f}));
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);  // counter-clockwise positive
    // Widening sets z to 0, while XZ below drops y and puts z in the second place.
    EXPECT_TRUE(Vector3(Vector2{1.0f, 2.0f}) == (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_TRUE((Vector3{1.0f, 2.0f, 3.0f}.XZ()) == (Vector2{1.0f, 3.0f}));
    // Both halves go to the even neighbour: 2.5 to 2 and -1.5 to -2.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2{2.5f, -1.5f}), (Vector2Int{2, -2}));
}

}  // namespace
}  // namespace engine
