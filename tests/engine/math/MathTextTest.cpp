/*
 * Pins the exact strings ToString gives for the math types, down to decimals, rounding and zero
 * signs, and checks that Format inserts those same strings for its arguments.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

TEST(MathText, ExactForms) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    // The Bounds row passes a size of 1 and prints extents of 0.50, half of it. The Ray row passes
    // a direction of length 2 and prints it normalized.
    const Case cases[] = {
        {ToString(Vector3{1, 2, 3}), "(1.00, 2.00, 3.00)"},
        {ToString(Vector3{-0.001f, 0.125f, -1.5f}), "(0.00, 0.12, -1.50)"},  // no "-0.00"; 0.125 is an exact tie: to even
        {ToString(Vector3{-0.004f, 1234.5678f, 0}), "(0.00, 1234.57, 0.00)"},
        {ToString(Vector2{0.5f, -2}), "(0.50, -2.00)"},
        {ToString(Vector4{1, 2, 3, 4}), "(1.00, 2.00, 3.00, 4.00)"},
        {ToString(Vector3Int{1, -2, 3}), "(1, -2, 3)"},
        {ToString(Vector2Int{7, 0}), "(7, 0)"},
        {ToString(Quaternion::identity), "(0.00000, 0.00000, 0.00000, 1.00000)"},
        {ToString(Quaternion{-0.000001f, 0.5f, 0, -1}), "(0.00000, 0.50000, 0.00000, -1.00000)"},
        {ToString(Color::red), "RGBA(1.000, 0.000, 0.000, 1.000)"},
        {ToString(Color32{255, 0, 10, 128}), "RGBA(255, 0, 10, 128)"},
        {ToString(Bounds{{1, 2, 3}, {1, 1, 1}}), "Center: (1.00, 2.00, 3.00), Extents: (0.50, 0.50, 0.50)"},
        {ToString(Ray{{0, 1, 0}, {0, 0, 2}}), "Origin: (0.00, 1.00, 0.00), Dir: (0.00, 0.00, 1.00)"},
        {ToString(Rect{1, 2, 3, 4}), "(x:1.00, y:2.00, width:3.00, height:4.00)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(MathText, LogFormattingFindsTheTextForms) {
    // One argument list mixes a vector and a quaternion, picked by position. The quaternion must
    // keep its five decimals beside the vector's two.
    EXPECT_EQ(Format("at {0} facing {1}", {Vector3{1, 2, 3}, Quaternion::identity}),
              "at (1.00, 2.00, 3.00) facing (0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(Format("{0}", {Color::green}), "RGBA(0.000, 1.000, 0.000, 1.000)");
}

}  // namespace
}  // namespace engine
