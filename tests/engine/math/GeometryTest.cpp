/*
 * Checks boxes, rays, planes and rectangles against small cases that can be worked out on paper.
 * Much of it pins down conventions that callers depend on: whether a size is full or half, whether
 * a border counts as inside, and what an output holds after a miss.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;

TEST(Bounds, SizeIsFullAndExtentsHalf) {
    // The arguments are the centre and the full size, so y runs from 2 - 2 = 0 to 2 + 2 = 4.
    const Bounds b{{1, 2, 3}, {2, 4, 6}};
    EXPECT_TRUE(Near(Vector3{1, 2, 3}, b.extents));
    EXPECT_TRUE(Near(Vector3{0, 0, 0}, b.Min()));
    EXPECT_TRUE(Near(Vector3{2, 4, 6}, b.Max()));
    Bounds c;
    c.SetMinMax({-1, -1, -1}, {3, 1, 1});
    EXPECT_TRUE(Near(Vector3{1, 0, 0}, c.center));
    EXPECT_TRUE(Near(Vector3{4, 2, 2}, c.Size()));
    // Expand adds to the full size, one unit on each side here, so 4 becomes 6.
    c.Expand(2.0f);
    EXPECT_TRUE(Near(Vector3{6, 4, 4}, c.Size()));
}

TEST(Bounds, EncapsulateGrowsToCoverPointsAndBoxes) {
    // A box of zero size still covers its centre, so the origin stays inside as it grows.
    Bounds b{Vector3::zero, Vector3::zero};
    b.Encapsulate(Vector3{2, -1, 0});
    b.Encapsulate(Vector3{-1, 3, 0.5f});
    EXPECT_TRUE(Near(Vector3{-1, -1, 0}, b.Min()));
    EXPECT_TRUE(Near(Vector3{2, 3, 0.5f}, b.Max()));
    // Spans 9 to 11 in x and -1 to 1 in y and z, which moves both z limits.
    b.Encapsulate(Bounds{{10, 0, 0}, {2, 2, 2}});
    EXPECT_TRUE(Near(Vector3{-1, -1, -1}, b.Min()));
    EXPECT_TRUE(Near(Vector3{11, 3, 1}, b.Max()));
    b.Encapsulate(Vector3{0, 0, 0});  // inside: unchanged
    EXPECT_TRUE(Near(Vector3{11, 3, 1}, b.Max()));
}

TEST(Bounds, ContainsIntersectsAndDistanceCountTheSurface) {
    const Bounds unit{Vector3::zero, Vector3::one * 2.0f};  // -1..1
    struct Case {
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {{{1.5f, 0, 0}, {1, 1, 1}}, true},    // overlaps
        {{{2.0f, 0, 0}, {2, 2, 2}}, true},    // touches a face
        {{{2.01f, 0, 0}, {2, 2, 2}}, false},  // just apart
        {{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, true},  // inside
        {{{2, 2, 2}, {1.9f, 1.9f, 1.9f}}, false}, // diagonal gap
    };
    // Tested both ways round, as the answer must not depend on which box asks.
    for (const Case& c : cases) {
        EXPECT_EQ(unit.Intersects(c.other), c.intersects) << ToString(c.other);
        EXPECT_EQ(c.other.Intersects(unit), c.intersects) << ToString(c.other);
    }
    EXPECT_TRUE(unit.Contains({1, 1, -1}));
    EXPECT_FALSE(unit.Contains({1.001f, 0, 0}));
    // Clamps each axis separately: 3 to 1, and -7 to -1. The gaps of 2 and 6 give the squared
    // distance of 40 below.
    EXPECT_TRUE(Near(Vector3{1, 0.5f, -1}, unit.ClosestPoint({3, 0.5f, -7})));
    EXPECT_NEAR(unit.SqrDistance({3, 0.5f, -7}), 4.0f + 36.0f, 1e-4f);
    EXPECT_EQ(unit.SqrDistance({0.2f, 0.3f, 0.4f}), 0.0f);
}

TEST(Bounds, IntersectRay) {
    const Bounds box{{0, 0, 10}, {2, 2, 2}};  // z from 9 to 11
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // Distances are in world units whatever the length of the direction given. The diagonal ray
    // moves 2 in x and 2 in z, so it enters after 2 * sqrt(2).
    const Case cases[] = {
        {{{0, 0, 0}, {0, 0, 1}}, true, 9.0f},
        {{{0, 0, 0}, {0, 0, -1}}, false, 0.0f},          // box behind
        {{{0, 2, 0}, {0, 0, 1}}, false, 0.0f},           // passes above
        {{{0, 0, 10}, {1, 0, 0}}, true, 0.0f},           // starts inside
        {{{-5, 0, 10}, {1, 0, 0}}, true, 4.0f},          // parallel to the z faces
        {{{-3, 0, 7}, {1, 0, 1}}, true, 2.0f * std::sqrt(2.0f)},  // enters at (-1, 0, 9)
        {{{0, 0, 12}, {0, 0, 1}}, false, 0.0f},          // past the box
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << ToString(c.ray);
        // On a miss only the return value is checked.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << ToString(c.ray);
        }
    }
}

TEST(Ray, DirectionIsNormalised) {
    const Ray ray{{1, 0, 0}, {0, 0, 5}};
    EXPECT_TRUE(Near(Vector3::forward, ray.direction));
    // Moves 2 units along z, not 10, because the direction was scaled to length 1.
    EXPECT_TRUE(Near(Vector3{1, 0, 2}, ray.GetPoint(2.0f)));
}

TEST(Plane, RaycastDistanceAndSide) {
    // The normal is given with length 3 and must be normalised, or the distances below would be
    // three times too large.
    const Plane ground{Vector3::up * 3.0f, Vector3{0, 2, 0}};  // y == 2
    EXPECT_TRUE(Near(Vector3::up, ground.normal));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 7, 1}), 5.0f);
    EXPECT_TRUE(ground.GetSide({0, 3, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    float enter = 0.0f;
    EXPECT_TRUE(ground.Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, 8.0f);
    EXPECT_FALSE(ground.Raycast(Ray{{0, 10, 0}, {0, 1, 0}}, enter));  // away from the plane
    // A miss still writes the output: the signed distance when the plane lies behind, 0 when the
    // ray is parallel. Callers have to test the return value.
    EXPECT_FLOAT_EQ(enter, -8.0f);
    EXPECT_FALSE(ground.Raycast(Ray{{0, 10, 0}, {1, 0, 0}}, enter));  // parallel
    EXPECT_EQ(enter, 0.0f);
    // The order of the points sets the side: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0).
    const Plane fromPoints{Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{1, 0, 0}};
    EXPECT_TRUE(Near(Vector3::up, fromPoints.normal));
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsNeedsArea) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.XMax(), 40.0f);
    EXPECT_EQ(r.YMax(), 60.0f);
    EXPECT_TRUE(r.Center() == (Vector2{25, 40}));
    // The minimum corner is inside, while x = 40 and y = 60 are outside.
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    // Shares only the unit square from (39, 59) to (40, 60).
    EXPECT_TRUE(r.Overlaps(Rect{39, 59, 5, 5}));
    EXPECT_FALSE(r.Overlaps(Rect{40, 20, 5, 5}));  // touching edge
    // Takes two corners, so the size is 4 - 1 by 6 - 2.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine
