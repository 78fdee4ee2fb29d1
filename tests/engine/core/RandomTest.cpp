#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Restores the global source after each test so test order never matters.
class RandomTest : public testing::Test {
protected:
    void SetUp() override { saved = Random::FullState(); }
    void TearDown() override { Random::SetFullState(saved); }

    // A state whose next draw returns `bits`: xoshiro128** outputs rotl(s1 * 5, 7) * 9, and 5 and 9 are
    // invertible modulo 2^32, so s1 can be solved for.
    static RandomState StateDrawing(uint32_t bits) {
        constexpr uint32_t kInverse9 = 0x38E38E39u;  // 9 * kInverse9 == 1 (mod 2^32)
        constexpr uint32_t kInverse5 = 0xCCCCCCCDu;  // 5 * kInverse5 == 1 (mod 2^32)
        const uint32_t rotated = bits * kInverse9;
        const uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * kInverse5;
        return RandomState{{0x12345678u, s1, 0x9ABCDEF0u, 0x0F1E2D3Cu}};
    }

    RandomState saved;
};

TEST_F(RandomTest, StateHookDrawsTheChosenBits) {
    for (const uint32_t bits : {0u, 1u, 0xFFFFFFFFu, 0x80000000u, 0xDEADBEEFu}) {
        RandomState state = StateDrawing(bits);
        EXPECT_EQ(Random::NextBits(state), bits);
    }
}

TEST_F(RandomTest, IntRangeBounds) {
    Random::InitState(7);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    // The extreme draws stay inside [a, b).
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 10}, {-5, 5}, {3, 4}, {0, 7}, {INT32_MIN, INT32_MAX}};
    for (const Case& c : cases) {
        for (const uint32_t bits : {0u, 0xFFFFFFFFu, 0x80000000u}) {
            RandomState state = StateDrawing(bits);
            const int v = Random::Range(state, c.a, c.b);
            EXPECT_GE(v, c.a);
            EXPECT_LT(v, c.b);
        }
        RandomState top = StateDrawing(0xFFFFFFFFu);
        EXPECT_EQ(Random::Range(top, c.a, c.b), c.b - 1) << "the largest draw gives the last value";
    }
    // Every value of a small range occurs, the upper bound never does.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 6));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RandomTest, FloatEndsAreReachable) {
    RandomState low = StateDrawing(0u);
    EXPECT_EQ(Random::Value(low), 0.0f);
    RandomState high = StateDrawing(0xFFFFFFFFu);
    EXPECT_EQ(Random::Value(high), 1.0f);
    RandomState belowHigh = StateDrawing(0xFFFFFEFFu);  // top 24 bits one short of all ones
    EXPECT_LT(Random::Value(belowHigh), 1.0f);

    struct Case {
        float a, b;
    };
    const Case cases[] = {{2.0f, 5.0f}, {-1.0f, 1.0f}, {0.1f, 0.7f}, {5.0f, 2.0f}, {3.0f, 3.0f}};
    for (const Case& c : cases) {
        RandomState first = StateDrawing(0u);
        RandomState last = StateDrawing(0xFFFFFFFFu);
        EXPECT_EQ(Random::Range(first, c.a, c.b), c.a);
        EXPECT_EQ(Random::Range(last, c.a, c.b), c.b);
    }
}

TEST_F(RandomTest, FloatRangeStaysBetweenTheEndsEitherWayRound) {
    Random::InitState(11);
    for (int i = 0; i < 1000; ++i) {
        const float up = Random::Range(2.0f, 5.0f);
        EXPECT_GE(up, 2.0f);
        EXPECT_LE(up, 5.0f);
        const float down = Random::Range(5.0f, 2.0f);
        EXPECT_GE(down, 2.0f);
        EXPECT_LE(down, 5.0f);
        const float v = Random::Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST_F(RandomTest, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Value());
            values.push_back(Random::InsideUnitSphere().x);
            values.push_back(Random::Rotation().w);
        }
        return values;
    };
    Random::InitState(42);
    const uint32_t start = Random::State();
    const std::vector<float> first = draw();
    Random::InitState(42);
    EXPECT_EQ(Random::State(), start);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);

    // Saving and restoring the full state replays the rest of a sequence.
    Random::InitState(42);
    Random::Value();
    const RandomState middle = Random::FullState();
    const float next = Random::Value();
    EXPECT_NE(Random::State(), start);
    Random::SetFullState(middle);
    EXPECT_EQ(Random::Value(), next);
}

TEST_F(RandomTest, GeometricSamplesKeepTheirShape) {
    Random::InitState(5);
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
        EXPECT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        const Quaternion q = Random::Rotation();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Points on the sphere are not bunched: the mean of many is near the centre.
    Vector3 sum;
    for (int i = 0; i < 4000; ++i) sum += Random::OnUnitSphere();
    EXPECT_LT((sum / 4000.0f).Magnitude(), 0.05f);
}

}  // namespace
}  // namespace engine
