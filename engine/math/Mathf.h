#pragma once
// Scalar math: constants and the float helpers game code uses every frame. Angles are degrees unless a
// function says radians (the trigonometric wrappers take radians).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;             ///< radians in half a turn
inline constexpr float kDeg2Rad = kPi / 180.0f;                     ///< degrees to radians factor
inline constexpr float kRad2Deg = 180.0f / kPi;                     ///< radians to degrees factor
inline constexpr float kEpsilon = FLT_MIN;                          ///< smallest positive normal float (1.17549435e-38)
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();  ///< positive infinity

namespace Mathf {

using engine::kDeg2Rad;
using engine::kEpsilon;
using engine::kInfinity;
using engine::kPi;
using engine::kRad2Deg;

/// Absolute value.
constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
/// Absolute value.
constexpr int Abs(int v) { return v < 0 ? -v : v; }
/// Smaller of two values.
constexpr float Min(float a, float b) { return a < b ? a : b; }
/// Smaller of two values.
constexpr int Min(int a, int b) { return a < b ? a : b; }
/// Larger of two values.
constexpr float Max(float a, float b) { return a > b ? a : b; }
/// Larger of two values.
constexpr int Max(int a, int b) { return a > b ? a : b; }

/// `value` limited to [min, max].
constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
/// `value` limited to [min, max].
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
/// `value` limited to [0, 1].
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

/// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Log(float v, float base) { return std::log(v) / std::log(base); }
inline float Log10(float v) { return std::log10(v); }
/// Sine of an angle in radians.
inline float Sin(float radians) { return std::sin(radians); }
/// Cosine of an angle in radians.
inline float Cos(float radians) { return std::cos(radians); }
/// Tangent of an angle in radians.
inline float Tan(float radians) { return std::tan(radians); }
/// Arc sine in radians.
inline float Asin(float v) { return std::asin(v); }
/// Arc cosine in radians.
inline float Acos(float v) { return std::acos(v); }
/// Arc tangent in radians.
inline float Atan(float v) { return std::atan(v); }
/// Angle in radians of the point (x, y) from the +x axis, in [-pi, pi].
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

/// Nearest integer value; halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0).
inline float Round(float v) {
    const float r = std::round(v);  // halves away from zero
    if (Abs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v * 0.5f);
    return r;
}
/// Nearest integer; halves go to the even neighbour.
inline int RoundToInt(float v) { return static_cast<int>(Round(v)); }

/// True when `a` and `b` are equal within a relative tolerance of 1e-6 (or a tiny absolute one near zero).
inline bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f);
}

/// Linear interpolation with `t` limited to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// Linear interpolation; `t` outside [0, 1] extrapolates.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where `value` lies between `a` and `b`, limited to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
/// Moves `current` toward `target` by at most `maxDelta`, never past it.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

/// `t` wrapped into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
/// `t` bounced between 0 and `length`.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}
/// Shortest signed difference from angle `current` to angle `target`, in (-180, 180] degrees.
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
/// Angle interpolation along the shortest way round; `t` limited to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
/// Moves angle `current` toward `target` the shortest way round by at most `maxDelta` degrees.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

/// Critically damped spring toward `target` that reaches it in about `smoothTime` seconds and never overshoots.
/// `velocity` (units per second) is carried between calls; `smoothTime` is at least 0.0001 s; `deltaTime` in seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// SmoothDamp for angles in degrees, along the shortest way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

/// Smooth Hermite interpolation between `from` and `to`; `t` limited to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace Mathf
}  // namespace engine

// Rounding: Round/RoundToInt send halves to the even neighbour on purpose, so that a long run of .5 values
// does not drift in one direction; FloorToInt is the one for grid cells. kEpsilon is FLT_MIN, the smallest
// positive normal float; Approximately uses it only as the absolute floor near zero.
