#pragma once
// RGBA colour with one byte per channel, as stored in textures and vertex colours.

#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace engine {

/// RGBA colour, bytes. `==` is exact.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    /// Each channel clamped to 0..1, scaled to 0..255 and rounded to nearest.
    explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    /// Each channel divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr explicit operator Color() const { return ToColor(); }

    /// Channel-wise interpolation with `t` limited to [0, 1], rounded to nearest.
    static Color32 Lerp(Color32 x, Color32 y, float t);

    constexpr bool operator==(const Color32&) const = default;

    /// `channel` clamped to 0..1, times 255, rounded to nearest.
    static uint8_t ToByte(float channel) {
        return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
    }
};

inline Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    t = Mathf::Clamp01(t);
    auto mix = [t](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(p) + (static_cast<float>(q) - p) * t));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

/// "RGBA(255, 0, 0, 255)".
std::string ToString(const Color32& c);

}  // namespace engine
