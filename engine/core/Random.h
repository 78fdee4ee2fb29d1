#pragma once
// The seedable global random source for game code.
//
// Threading: main thread only. Workers that need randomness own a RandomState of their own (seeded from
// here on the main thread) and draw from it with the state-taking functions.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The complete generator state (xoshiro128**). Never all zero.
struct RandomState {
    uint32_t s[4] = {};

    constexpr bool operator==(const RandomState&) const = default;
};

/// The global random source. Same seed, same sequence of calls: same results, on every platform.
class Random {
public:
    /// The seed used until InitState is called.
    static constexpr uint32_t kDefaultSeed = 0x2545F491u;

    /// Restarts the sequence from `seed`.
    static void InitState(uint32_t seed);
    /// A 32-bit fingerprint of the current state: equal after equal seeds and draws, changes with each draw.
    static uint32_t State();
    /// The full state, to restore later with SetFullState.
    static RandomState FullState();
    /// Continues from a state saved with FullState (an all-zero state is replaced by the default seed's).
    static void SetFullState(const RandomState& state);

    /// Integer in [a, b); `a` when b <= a.
    static int Range(int a, int b);
    /// Float between `a` and `b` inclusive of both; a > b is allowed.
    static float Range(float a, float b);
    /// Float in [0, 1], both ends possible.
    static float Value();
    /// Uniform point in the ball of radius 1.
    static Vector3 InsideUnitSphere();
    /// Uniform point in the disc of radius 1.
    static Vector2 InsideUnitCircle();
    /// Uniform point on the sphere of radius 1.
    static Vector3 OnUnitSphere();
    /// Uniformly distributed rotation.
    static Quaternion Rotation();

    /// Next raw 32 bits from `state`.
    static uint32_t NextBits(RandomState& state);
    /// The state InitState(seed) would set.
    static constexpr RandomState StateFromSeed(uint32_t seed);
    /// Float in [0, 1] (both ends) from the top 24 bits of one draw of `state`.
    static float Value(RandomState& state);
    /// Integer in [a, b) from `state`; `a` when b <= a.
    static int Range(RandomState& state, int a, int b);
    /// Float between `a` and `b` inclusive from `state`.
    static float Range(RandomState& state, float a, float b);
};

constexpr RandomState Random::StateFromSeed(uint32_t seed) {
    // splitmix32 spreads the seed over all four words so nearby seeds give unrelated sequences.
    RandomState state;
    uint32_t z = seed;
    for (uint32_t& word : state.s) {
        z += 0x9E3779B9u;
        uint32_t v = z;
        v = (v ^ (v >> 16)) * 0x85EBCA6Bu;
        v = (v ^ (v >> 13)) * 0xC2B2AE35u;
        word = v ^ (v >> 16);
    }
    if (state.s[0] == 0 && state.s[1] == 0 && state.s[2] == 0 && state.s[3] == 0) state.s[0] = 1;
    return state;
}

}  // namespace engine

// Value maps the top 24 bits of a draw onto 0..1 by dividing by 2^24 - 1, so 0 and 1 both occur. Range(float) is Lerp-shaped with the weights arranged so that the two
// end draws return `a` and `b` exactly. Range(int) is unbiased (multiply-shift with rejection).
