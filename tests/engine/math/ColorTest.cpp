/*
 * Checks colour conversion and arithmetic against values worked out by hand. Float channels run
 * nominally from 0 to 1 and are rounded and clamped when turned into bytes, while the float type
 * itself keeps values outside that range.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(Color32, FloatToByteRoundsAndClamps) {
    struct Case {
        float channel;
        uint8_t byte;
    };
    // 255 * 0.5 = 127.5 rounds up; the nearest byte to 0.3 is 76.5 -> 77; 0.2 is 51 exactly.
    const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.3f, 77}, {0.2f, 51},
                          {-0.5f, 0}, {2.0f, 255}, {0.998f, 254}, {0.999f, 255}};
    // Only red is varied. Near the top, 0.998 * 255 = 254.49 gives 254, and 0.999 * 255 = 254.75
    // gives 255.
    for (const Case& c : cases) {
        EXPECT_EQ(Color32(Color{c.channel, 0, 0, 1}).r, c.byte) << c.channel;
    }
}

TEST(Color32, EveryByteSurvivesTheRoundTrip) {
    for (int v = 0; v < 256; ++v) {
        const Color32 c{static_cast<uint8_t>(v), 0, 0, 255};
        EXPECT_EQ(Color32(c.ToColor()), c) << v;
    }
    // Halves round up here too: 127.5 becomes 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), (Color32{128, 50, 5, 128}));
}

TEST(Color, LerpAndArithmetic) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // Lerp clamps its factor, so 3 acts as 1; LerpUnclamped carries on past the end colour.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::red, 2.0f), (Color{2, 0, 0, 2}));
    EXPECT_EQ(Color::red * Color::gray, (Color{0.5f, 0, 0, 1}));
    // Alpha is added as well and must be reset before comparing.
    EXPECT_EQ((Color::red + Color::blue).WithAlpha(1.0f), Color::magenta);
    EXPECT_EQ(Color::white - Color::red, (Color{0, 1, 1, 0}));
    EXPECT_EQ(Color::gray, Color::grey);
    EXPECT_NE(Color::red, (Color{1, 0, 0, 0.999f}));  // exact
}

TEST(Color, HsvRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn, so magenta at 300 degrees is 5/6. Gray has no hue and
    // reports 0.
    const Case cases[] = {{Color::red, 0.0f, 1, 1},           {Color::green, 1.0f / 3.0f, 1, 1},
                          {Color::blue, 2.0f / 3.0f, 1, 1},   {Color::magenta, 5.0f / 6.0f, 1, 1},
                          {Color{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f}, {Color::gray, 0, 0, 0.5f}};
    for (const Case& c : cases) {
        // Starts outside the valid range, so an output left unset fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << ToString(c.rgb);
        EXPECT_NEAR(s, c.s, 1e-5f) << ToString(c.rgb);
        EXPECT_NEAR(v, c.v, 1e-5f) << ToString(c.rgb);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
