// The grid: building it from a model (palette order, alpha, bad voxels), counting, copies and release.
#include <gtest/gtest.h>

#include "QuarrixTestGrids.h"
#include "engine/core/Log.h"
#include "voxel/jobs/quarrix/VoxelData.h"

namespace vs::test {
namespace {

using engine::Color;
using engine::Vector3;
using engine::Vector3Int;
using Quarrix::CachedVoxelData;
using Quarrix::NativeMemory;
using Quarrix::ParsedVoxModel;

ParsedVoxModel ModelOf(Vector3 size, std::vector<ParsedVoxModel::ModelVoxel> voxels) {
    ParsedVoxModel m;
    m.size = size;
    m.voxels = std::move(voxels);
    return m;
}

// Two voxels are equal when colour and normal match and both are active or both inactive; the
// active byte counts only as zero or non-zero, so 1 equals 7. CreateCopy keeps the colour but
// resets the normal to 0, so a copy can differ from its source under Equals.
TEST(QuarrixVoxel, EqualityTreatsAnyNonZeroActiveAlike) {
    EXPECT_TRUE(Voxel(3, 1).Equals(Voxel(3, 7)));
    EXPECT_FALSE(Voxel(3, 1).Equals(Voxel(3, 0)));
    EXPECT_FALSE(Voxel(3, 1).Equals(Voxel(4, 1)));
    Voxel withNormal(3, 1);
    withNormal.normal = 2;
    EXPECT_FALSE(withNormal.Equals(Voxel(3, 1)));
    EXPECT_EQ(withNormal.CreateCopy().normal, 0);
    EXPECT_EQ(withNormal.CreateCopy().color, 3);
    EXPECT_TRUE(Voxel::emptyVoxel.IsZero());
}

// The palette follows the order of the voxel list, not of the cells: orange is met first and gets
// index 0, blue gets 1. The list fills x = 2, 0, 1, so cells 0, 1, 2 hold indices 1, 0, 0. Model
// channels run from 0 to 255 and are divided down (128 / 255 = 0.50196), while the alpha of 17 is
// replaced by 1.
TEST(QuarrixVoxelData, ModelPaletteKeepsFirstAppearanceOrderAndForcesAlpha) {
    const Color orange(255, 128, 0, 17), blue(0, 0, 255, 255);
    auto grid = VoxelData::FromModel(ModelOf({3, 1, 1}, {{{2, 0, 0}, orange}, {{0, 0, 0}, blue}, {{1, 0, 0}, orange}}));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->PaletteLength(), 2);
    const Color first = (*grid->palette)[0];
    EXPECT_FLOAT_EQ(first.r, 1.0f);
    EXPECT_NEAR(first.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(first.b, 0.0f);
    EXPECT_FLOAT_EQ(first.a, 1.0f);
    EXPECT_EQ((*grid->palette)[1], Color(0, 0, 1, 1));
    // Cell order x + (y + z·ly)·lx; colour indices follow the palette.
    EXPECT_EQ(grid->voxels[0].color, 1);
    EXPECT_EQ(grid->voxels[1].color, 0);
    EXPECT_EQ(grid->voxels[2].color, 0);
    EXPECT_EQ(grid->GetActiveVoxelCount(), 3);
}

// The size (2.9, 2.0, 1.5) becomes (2, 2, 1). Both voxels land in cell 1 + (1 + 0 * 2) * 2 = 3;
// the second overwrites the first, so the cell holds palette index 1 and counts once.
TEST(QuarrixVoxelData, ModelSizesAreFlooredAndTheLaterVoxelOfACellWins) {
    const Color a(10, 10, 10, 255), b(20, 20, 20, 255);
    auto grid = VoxelData::FromModel(ModelOf({2.9f, 2.0f, 1.5f}, {{{1, 1, 0}, a}, {{1, 1, 0}, b}}));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->length, Vector3Int(2, 2, 1));
    EXPECT_EQ(grid->voxels[VoxelData::To1D(1, 1, 0, grid->length)].color, 1);
    EXPECT_EQ(grid->GetActiveVoxelCount(), 1);
}

// The bad voxel (2, 1, 0) would get index 2 + (1 + 0 * 2) * 2 = 4, which lies inside the 8 cells
// but belongs to (0, 0, 1). Each axis therefore has to be checked against the size; a check of the
// index alone would let it through.
TEST(QuarrixVoxelData, VoxelOutsideTheModelFailsWithTheSortingWarning) {
    engine::Log::Capture log;
    const int buffersBefore = static_cast<int>(NativeMemory::LiveAllocations());
    auto grid = VoxelData::FromModel(ModelOf({2, 2, 2}, {{{0, 0, 0}, Color(1, 1, 1, 1)}, {{2, 1, 0}, Color(1, 1, 1, 1)}}));
    EXPECT_FALSE(grid);
    EXPECT_TRUE(log.ContainsPart("Error sorting Voxel Array! \n Voxel: 1, Array Position: 2/1/0"));
    EXPECT_EQ(NativeMemory::LiveAllocations(), buffersBefore) << "a failed parse releases what it allocated";
}

TEST(QuarrixVoxelData, MoreColoursThanAPaletteHoldsAreRefused) {
    std::vector<ParsedVoxModel::ModelVoxel> voxels;
    // Voxel 256 sits at (0, 16), hence the 17 rows, and its colour (0, 1, 0) differs from voxel
    // 0's (0, 0, 0). All positions are valid and all 257 colours distinct, so the palette limit is
    // the only ground for refusal. Without the last voxel, 256 colours fit.
    for (int i = 0; i < 257; ++i) voxels.push_back({{static_cast<float>(i % 16), static_cast<float>(i / 16), 0},
                                                    Color(static_cast<float>(i % 256), static_cast<float>(i / 256), 0, 255)});
    engine::Log::Capture log;
    EXPECT_FALSE(VoxelData::FromModel(ModelOf({16, 17, 1}, voxels)));
    voxels.pop_back();
    EXPECT_TRUE(VoxelData::FromModel(ModelOf({16, 17, 1}, voxels)));
}

TEST(QuarrixVoxelData, ActiveCountLargerIsStrict) {
    auto grid = MakeGrid({4, 1, 1}, [](int x, int, int) { return x < 3 ? Voxel(0, 1) : Voxel::emptyVoxel; });
    EXPECT_FALSE(grid->ActiveCountLarger(3));
    EXPECT_TRUE(grid->ActiveCountLarger(2));
    EXPECT_TRUE(grid->ActiveCountLarger(-1));
    EXPECT_FALSE(grid->IsEmpty());
    auto none = MakeGrid({0, 0, 0}, [](int, int, int) { return Voxel::emptyVoxel; });
    EXPECT_TRUE(none->IsEmpty());
    EXPECT_EQ(none->GetActiveVoxelCount(), 0);
}

// Normals survive ToCachedVoxelData and are dropped by GetCopy.
TEST(QuarrixVoxelData, CachedCopiesAreIndependentAndDropNormals) {
    auto grid = SolidGrid({2, 2, 2});
    grid->voxels[3].normal = 1;
    CachedVoxelData cached = grid->ToCachedVoxelData();
    EXPECT_EQ(cached.voxels[3].normal, 1);
    CachedVoxelData copy = cached.GetCopy();
    for (const Voxel& v : copy.voxels) EXPECT_EQ(v.normal, 0);

    // Two grids built from one cached copy: a write to the cells or palette of one must reach
    // neither the other nor the source.
    VoxelData a(copy), b(copy);
    a.voxels[0] = Voxel::emptyVoxel;
    (*a.palette)[0] = Color::red;
    EXPECT_TRUE(b.voxels[0].IsActive());
    EXPECT_EQ((*b.palette)[0], Color::white);
    EXPECT_TRUE(copy.voxels[0].IsActive());
    EXPECT_EQ(copy.palette[0], Color::white);
}

TEST(QuarrixVoxelData, PaletteConstructorCopiesThePalette) {
    auto grid = SolidGrid({1, 1, 1});
    VoxelData fragment(std::span<const Voxel>(grid->voxels), *grid->palette, {1, 1, 1});
    EXPECT_NE(fragment.palette, grid->palette);
    (*fragment.palette)[0] = Color::red;
    EXPECT_EQ((*grid->palette)[0], Color::white);
}

TEST(QuarrixVoxelData, DisposeReleasesBothBuffersOnce) {
    const int64_t before = NativeMemory::LiveAllocations();
    {
        auto grid = SolidGrid({3, 3, 3});
        EXPECT_EQ(NativeMemory::LiveAllocations(), before + 2);
        grid->Dispose();
        EXPECT_EQ(NativeMemory::LiveAllocations(), before);
        grid->Dispose();
        EXPECT_EQ(NativeMemory::LiveAllocations(), before);
        // CellCount comes from the length, which Dispose leaves alone, so a released grid is told
        // by IsEmpty and not by its cell count.
        EXPECT_EQ(grid->CellCount(), 27) << "the length stays";
        EXPECT_TRUE(grid->IsEmpty());
    }
    // The destructor has now run on a grid already disposed twice and must not lower the count
    // again.
    EXPECT_EQ(NativeMemory::LiveAllocations(), before);
}

}  // namespace
}  // namespace vs::test
