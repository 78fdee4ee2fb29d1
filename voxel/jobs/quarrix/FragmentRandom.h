#pragma once
// The random generator of the fragmenter jobs: 32-bit xorshift (13, 17, 5), bit-exact so that a seed gives the
// same fragments everywhere.
//
// The state starts at next(seed). A draw below n is floor(state · n / 2³²) with a 64-bit product, after which the
// state advances. A seed of 0 is replaced by 1, since xorshift keeps 0 at 0 and every draw would be 0.
// Threading: a plain value owned by one job.

#include <cstdint>

namespace Quarrix {

struct FragmentRandom {
    /// The seed multiplier: 123456789 as the nearest single-precision value.
    static constexpr float kSeedScale = 123456792.0f;

    uint32_t state = 0;

    /// One xorshift step.
    static constexpr uint32_t Next(uint32_t s) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    /// The seed for a uniform value in [0, 1]: value · 123456792 truncated.
    static uint32_t SeedFromValue(float value01) {
        const float scaled = value01 * kSeedScale;
        if (!(scaled > 0)) return 0;
        return static_cast<uint32_t>(scaled);
    }

    constexpr explicit FragmentRandom(uint32_t seed) : state(Next(seed == 0 ? 1u : seed)) {}

    /// An integer in [0, n).
    constexpr uint32_t NextBelow(uint32_t n) {
        const uint32_t r = static_cast<uint32_t>((static_cast<uint64_t>(state) * n) >> 32);
        state = Next(state);
        return r;
    }
    /// An integer in [a, b); `a` when b <= a (inverted bounds would wrap to huge values).
    constexpr int Between(int a, int b) {
        const uint32_t span = b > a ? static_cast<uint32_t>(static_cast<int64_t>(b) - a) : 0u;
        return a + static_cast<int>(NextBelow(span));
    }
};

}  // namespace Quarrix
