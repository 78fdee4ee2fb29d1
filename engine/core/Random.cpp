/*
 * Draws pseudo-random numbers, points and rotations from a four-word state. Every draw comes down
 * to NextBits, which advances the state it is given. The overloads without a state argument pass
 * globalState, so their callers share one sequence and an extra draw shifts the results of later
 * ones.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Initialised at compile time, so static initialisers in other files already find a seeded state.
constinit RandomState globalState = Random::StateFromSeed(Random::kDefaultSeed);

constexpr uint32_t RotateLeft(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

}  // namespace

uint32_t Random::NextBits(RandomState& state) {
    uint32_t* s = state.s;
    const uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

float Random::Value(RandomState& state) {
    return static_cast<float>(NextBits(state) >> 8) / static_cast<float>(0xFFFFFF);
}

int Random::Range(RandomState& state, int a, int b) {
    if (b <= a) return a;
    // Subtracted in 64 bits because b - a can overflow int; the widest range gives 4294967295,
    // which still fits uint32_t.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift maps 32 bits onto [0, span); rejecting the low remainder removes the bias.
    uint64_t product = static_cast<uint64_t>(NextBits(state)) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        // Equals 2^32 mod span, e.g. 4 for span 6, so low values 0 to 3 are redrawn. It is below
        // span, so the modulo can be skipped whenever low >= span.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextBits(state)) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
}

float Random::Range(RandomState& state, float a, float b) {
    const float t = Value(state);
    return a * (1.0f - t) + b * t;
}

void Random::InitState(uint32_t seed) { globalState = StateFromSeed(seed); }

uint32_t Random::State() {
    const uint32_t* s = globalState.s;
    uint32_t h = s[0];
    h = RotateLeft(h * 0x9E3779B1u, 5) ^ s[1];
    h = RotateLeft(h * 0x9E3779B1u, 5) ^ s[2];
    h = RotateLeft(h * 0x9E3779B1u, 5) ^ s[3];
    return h * 0x85EBCA77u;
}

RandomState Random::FullState() { return globalState; }

void Random::SetFullState(const RandomState& state) {
    // Shifts, rotations and XORs of zero words stay zero, so an all-zero state would return 0
    // forever.
    globalState = state == RandomState{} ? StateFromSeed(kDefaultSeed) : state;
}

int Random::Range(int a, int b) { return Range(globalState, a, b); }
float Random::Range(float a, float b) { return Range(globalState, a, b); }
float Random::Value() { return Value(globalState); }

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z. About 52% of tries land inside the ball, so the
        // number of draws varies.
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    // Archimedes: height uniform in [-1, 1] and longitude uniform give a uniform point on the sphere.
    const float height = Range(-1.0f, 1.0f);
    const float longitude = Range(0.0f, 2.0f * kPi);
    const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - height * height));
    return {ring * std::cos(longitude), height, ring * std::sin(longitude)};
}

Quaternion Random::Rotation() {
    // Uniform over rotations: a uniform point on the unit 3-sphere from three uniform draws.
    const float u1 = Value();
    const float u2 = Range(0.0f, 2.0f * kPi);
    const float u3 = Range(0.0f, 2.0f * kPi);
    // u1 = 0.36 gives a = 0.8 and b = 0.6; a * a + b * b = 1 gives the quaternion unit length up
    // to rounding.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

}  // namespace engine
