// The removal shapes: the cells each lists, against a full scan of the grid with the shape's formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "voxel/jobs/quarrix/VoxelDestructor.h"

namespace vs::test {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using Quarrix::DestructionData;
using Quarrix::VoxelDestructor;
using Type = DestructionData::DestructionType;

// Checks the cell list that VoxelDestructor builds for a sphere, cube or line against FullScan,
// which applies the plain formula to every cell. Whole vectors are compared, so the order counts
// as well as the content: ascending index, with x running fastest, then y, then z. Listed prepares
// one request and copies the result out, because the destructor that owns the array ends with the
// function. The last test instead keeps one destructor through several calls and past Dispose.
std::vector<int> Listed(Vector3Int size, const DestructionData& request) {
    VoxelDestructor destructor(size);
    destructor.Prepare(request);
    const auto& out = destructor.GetData();
    return std::vector<int>(out.begin(), out.end());
}

/// Every cell of the grid tested in index order.
std::vector<int> FullScan(Vector3Int size, const DestructionData& r) {
    std::vector<int> out;
    const int layer = size.x * size.y;
    for (int i = 0; i < size.x * size.y * size.z; ++i) {
        // Splits the index back into x, y and z. In an 11³ grid, 665 gives 665 % 11 = 5, (665 %
        // 121) / 11 = 5 and 665 / 121 = 5.
        const Vector3 p(static_cast<float>(i % size.x), static_cast<float>((i % layer) / size.x),
                        static_cast<float>(i / layer));
        bool in = false;
        if (r.destructionType == Type::Sphere) {
            const float dx = p.x - r.start.x, dy = p.y - r.start.y, dz = p.z - r.start.z;
            in = dx * dx + dy * dy + dz * dz <= r.range * r.range;
        } else if (r.destructionType == Type::Cube) {
            in = std::fabs(p.x - r.start.x) <= r.range && std::fabs(p.y - r.start.y) <= r.range &&
                 std::fabs(p.z - r.start.z) <= r.range;
        } else {
            const Vector3 se = r.end - r.start;
            const float len = Vector3::Dot(se, se);
            // t is the place of the nearest point on the segment, clamped so that both ends get
            // round caps. A zero-length segment, or one with NaN in it, skips the division and
            // uses the end point.
            const float t = len > 0 ? std::clamp(Vector3::Dot(p - r.start, se) / len, 0.0f, 1.0f) : 1.0f;
            const Vector3 d = p - (r.start + se * t);
            in = Vector3::Dot(d, d) <= r.range * r.range;
        }
        if (in) out.push_back(i);
    }
    return out;
}

TEST(QuarrixShapes, TableOfShapes) {
    struct Case {
        const char* name;
        DestructionData request;
        size_t cells;
    };
    const Vector3Int size{11, 11, 11};
    // Limits are inclusive. Range 2 counts squared distances 0 to 4: 1 + 6 + 12 + 8 + 6 = 33. The
    // cube at x = 5.5 reaches only x = 5 and 6, hence 2 · 3 · 3 = 18. The sphere on the grid
    // corner keeps one octant, 11 cells.
    const Case cases[] = {
        {"sphere radius 2 around a cell", {Type::Sphere, {5, 5, 5}, {}, 2}, 33},
        {"sphere radius 1: centre and its six neighbours", {Type::Sphere, {5, 5, 5}, {}, 1}, 7},
        {"cube range 1 around a cell", {Type::Cube, {5, 5, 5}, {}, 1}, 27},
        {"cube range 1 between two cells", {Type::Cube, {5.5f, 5, 5}, {}, 1}, 18},
        {"zero-length line is a sphere at its end", {Type::Line, {5, 5, 5}, {5, 5, 5}, 2}, 33},
        {"sphere partly outside the grid", {Type::Sphere, {0, 0, 0}, {}, 2}, 11},
        {"shape wholly outside", {Type::Sphere, {40, 5, 5}, {}, 3}, 0},
    };
    for (const Case& c : cases) {
        const auto listed = Listed(size, c.request);
        EXPECT_EQ(listed.size(), c.cells) << c.name;
        EXPECT_EQ(listed, FullScan(size, c.request)) << c.name;
    }
}

TEST(QuarrixShapes, LineIsACapsuleAlongItsSegment) {
    const Vector3Int size{16, 3, 3};
    const auto listed = Listed(size, {Type::Line, {0, 0, 0}, {10, 0, 0}, 1});
    EXPECT_EQ(listed, FullScan(size, {Type::Line, {0, 0, 0}, {10, 0, 0}, 1}));
    for (int i : listed) {
        const int x = i % size.x, y = (i % (size.x * size.y)) / size.x, z = i / (size.x * size.y);
        EXPECT_LE(x, 11);
        // Up to x = 10 only the distance across the axis counts; beyond it the round cap adds the
        // distance past the end, which leaves just (11, 0, 0).
        EXPECT_LE(y * y + z * z + (x > 10 ? (x - 10) * (x - 10) : 0), 1);
    }
    // Along the segment: (x, 0, 0), (x, 1, 0), (x, 0, 1) for x = 0..10, plus (11, 0, 0).
    EXPECT_EQ(listed.size(), 34u);
}

TEST(QuarrixShapes, BoundingBoxScanEqualsTheFullScan) {
    const Vector3Int size{23, 17, 29};
    // A fixed start value repeats the same requests on each run, so a reported case number can be
    // run again.
    uint32_t s = 12345;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s % 100000) / 100000.0f;
    };
    for (int k = 0; k < 300; ++k) {
        const Type type = static_cast<Type>(k % 3);
        // Points fall from 6 cells below the grid to about 5 beyond its far side, so the shapes
        // get clipped on all sides.
        const Vector3 a(next() * 34 - 6, next() * 28 - 6, next() * 40 - 6);
        const Vector3 b(next() * 34 - 6, next() * 28 - 6, next() * 40 - 6);
        // Include ranges that put cells exactly on the boundary.
        const float range = (k % 5 == 0) ? static_cast<float>(1 + k % 7) : 1 + next() * 9;
        // Every fourth start point is rounded to a cell. Together with the whole-number ranges,
        // this happens at each multiple of 20, where cells can lie exactly on the limit.
        const DestructionData request(type, k % 4 == 0 ? Vector3(std::round(a.x), std::round(a.y), std::round(a.z)) : a, b,
                                      range);
        EXPECT_EQ(Listed(size, request), FullScan(size, request)) << "case " << k;
    }
}

TEST(QuarrixShapes, ExtremeRequestsStayInsideTheGrid) {
    const Vector3Int size{4, 4, 4};
    // 1e30 squared overflows to infinity, so all 64 cells match, as they do for the infinite cube.
    // The far cube and the NaN line match none. Converting such values to int is undefined, so a
    // bounding box has to be clamped while still in floats.
    for (const DestructionData& r : {DestructionData(Type::Sphere, {2, 2, 2}, {}, 1e30f),
                                     DestructionData(Type::Cube, {1e20f, -1e20f, 0}, {}, 3),
                                     DestructionData(Type::Line, {NAN, 0, 0}, {1, 1, 1}, 2),
                                     DestructionData(Type::Cube, {2, 2, 2}, {}, INFINITY)})
        EXPECT_EQ(Listed(size, r), FullScan(size, r));
}

TEST(QuarrixShapes, RangeBelowOneIsNotValid) {
    EXPECT_FALSE(DestructionData(Type::Sphere, {}, {}, 0.9f).IsValidData());
    EXPECT_TRUE(DestructionData(Type::Sphere, {}, {}, 1).IsValidData());
    // Every comparison with NaN is false, so the check has to ask for a range of at least 1;
    // rejecting ranges below 1 would let NaN through.
    EXPECT_FALSE(DestructionData(Type::Sphere, {}, {}, NAN).IsValidData());
}

TEST(QuarrixShapes, EachPrepareStartsAFreshList) {
    VoxelDestructor destructor({8, 8, 8});
    destructor.Prepare({Type::Sphere, {4, 4, 4}, {}, 2});
    EXPECT_EQ(destructor.GetData().size(), 33u);
    destructor.Prepare({Type::Cube, {4, 4, 4}, {}, 1});
    // A list carried over from the sphere would hold 33 + 27 = 60 entries here.
    EXPECT_EQ(destructor.GetData().size(), 27u);
    destructor.Dispose();
    // Prepare after Dispose does no work but still reports finished, so a caller that polls does
    // not wait forever.
    destructor.Prepare({Type::Cube, {4, 4, 4}, {}, 1});
    EXPECT_TRUE(destructor.isFinished());
    EXPECT_TRUE(destructor.GetData().empty());
}

}  // namespace
}  // namespace vs::test
