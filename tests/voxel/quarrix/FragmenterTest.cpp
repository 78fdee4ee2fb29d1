// The fragmenters: the generator bit for bit, each job against a literal list-based reference, and the
// conversion into grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "QuarrixTestGrids.h"
#include "engine/core/Log.h"
#include "voxel/jobs/quarrix/FragmentRandom.h"
#include "voxel/jobs/quarrix/SingleFragmenter.h"
#include "voxel/jobs/quarrix/SphereFragmenter.h"
#include "voxel/jobs/quarrix/VoxelFragmenter.h"

namespace vs::test {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using Quarrix::FragmentRandom;
using Quarrix::NativeArray;
using Quarrix::NativeMemory;

// ---- Literal reference: plain lists with linear searches, as the jobs are described. -------------------------

struct Boxed {
    // Two entries per box: its first cell, then the cell just past its last one on each axis.
    std::vector<Vector3Int> lengths;
    // The cells of all boxes one after another, x fastest within a box; a position with no voxel
    // holds emptyVoxel, so a box's offset follows from the sizes before it.
    std::vector<Voxel> fragments;
};

// Inverse of VoxelData::To1D. In an 8³ grid, 282 = 2 + 3 · 8 + 4 · 64 gives back (2, 3, 4).
Vector3Int Cell(int i, Vector3Int s) { return {i % s.x, (i % (s.x * s.y)) / s.x, i / (s.x * s.y)}; }

void RefFirstStep(std::vector<int>& list, const std::vector<Voxel>& voxels) {
    // Drops the cells that were already empty. Walking backwards means an erase never shifts an
    // entry still to be visited, and the order of the rest is kept, which matters because the
    // draws pick by position in the list.
    for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k)
        if (!voxels[static_cast<size_t>(list[static_cast<size_t>(k)])].IsActive()) list.erase(list.begin() + k);
}

// Takes out one occurrence only, so a cell listed twice can be taken twice. False means that the
// cell was never listed or that its copies are used up.
bool RefTake(std::vector<int>& list, int index) {
    auto it = std::find(list.begin(), list.end(), index);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

uint32_t RefNext(uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

Boxed RefSingle(std::vector<int> list, const std::vector<Voxel>& voxels, Vector3Int s) {
    Boxed out;
    RefFirstStep(list, voxels);
    // With no active cell there is no box at all; reading list[0] below needs at least one entry.
    if (list.empty()) return out;
    Vector3Int lo = Cell(list[0], s), hi = lo;
    for (int i : list) {
        lo = Vector3Int::Min(lo, Cell(i, s));
        hi = Vector3Int::Max(hi, Cell(i, s));
    }
    out.lengths = {lo, hi + Vector3Int::one};
    for (int dz = 0; dz <= hi.z - lo.z; ++dz)
        for (int dy = 0; dy <= hi.y - lo.y; ++dy)
            for (int dx = 0; dx <= hi.x - lo.x; ++dx) {
                const int idx = VoxelData::To1D(lo.x + dx, lo.y + dy, lo.z + dz, s);
                // Cells inside the box that were not removed, or were empty before, become gaps,
                // so the fragment count always equals the box volume.
                out.fragments.push_back(RefTake(list, idx) ? voxels[static_cast<size_t>(idx)] : Voxel::emptyVoxel);
            }
    return out;
}

Boxed RefSphere(std::vector<int> list, const std::vector<Voxel>& voxels, Vector3Int s, uint32_t seed, int rMin,
                int rMax) {
    Boxed out;
    RefFirstStep(list, voxels);
    const int n = static_cast<int>(list.size());
    // The seed is stepped once before the first draw, just as the constructor of FragmentRandom
    // does; without this step every draw would be off by one.
    uint32_t state = RefNext(seed);
    auto below = [&state](uint32_t m) {
        // Scales the state to 0..m-1 by keeping the high half of a 64-bit product. The value is
        // taken before the state advances, and swapping the two would change the whole sequence.
        const uint32_t r = static_cast<uint32_t>((static_cast<uint64_t>(state) * m) >> 32);
        state = RefNext(state);
        return r;
    };
    // Each round takes at least its own seed cell, at offset 0, so n rounds are enough to empty
    // the list.
    for (int rep = 0; rep < n && !list.empty(); ++rep) {
        // Each chunk uses two draws, first the position in the list, then the radius; this order
        // is part of the expected result.
        const Vector3Int c = Cell(list[below(static_cast<uint32_t>(list.size()))], s);
        // rMax is exclusive: bounds 5 and 10 give radii 5 to 9. The bounds must not be inverted
        // here, since the unsigned difference would wrap.
        const int r = rMin + static_cast<int>(below(static_cast<uint32_t>(rMax - rMin)));
        out.lengths.push_back(c);
        out.lengths.push_back(c + Vector3Int(r + 1, r + 1, r + 1));
        for (int dz = 0; dz <= r; ++dz)
            for (int dy = 0; dy <= r; ++dy)
                for (int dx = 0; dx <= r; ++dx) {
                    const Vector3Int p = c + Vector3Int(dx, dy, dz);
                    const int idx = VoxelData::To1D(p.x, p.y, p.z, s);
                    // The squared offset is compared with r itself, so r = 5 reaches two cells
                    // along an axis although the box is six wide. The grid checks must come before
                    // RefTake: with 8 cells per row, (8, 0, 0) would have the index of (0, 1, 0)
                    // and take the wrong cell.
                    const bool in = dx * dx + dy * dy + dz * dz <= r && p.x < s.x && p.y < s.y && p.z < s.z &&
                                    RefTake(list, idx);
                    out.fragments.push_back(in ? voxels[static_cast<size_t>(idx)] : Voxel::emptyVoxel);
                }
    }
    return out;
}

std::vector<Vector3Int> RefVoxel(std::vector<int> list, const std::vector<Voxel>& voxels, Vector3Int s, uint32_t seed,
                                 float cover) {
    std::vector<Vector3Int> out;
    RefFirstStep(list, voxels);
    const int n = static_cast<int>(list.size());
    // In the default rounding mode halves go to the even number. The cover must lie between 0 and
    // 1 here, as nothing stops the loop from drawing more cells than the list holds.
    const int k = static_cast<int>(std::nearbyint(cover * static_cast<float>(n)));
    uint32_t state = RefNext(seed);
    for (int i = 0; i < k; ++i) {
        const uint32_t at = static_cast<uint32_t>((static_cast<uint64_t>(state) * list.size()) >> 32);
        state = RefNext(state);
        out.push_back(Cell(list[at], s));
        // Each cell drawn leaves the list, so no entry is picked twice; the order of the others
        // has to be kept for the next draw to match.
        list.erase(list.begin() + at);
    }
    return out;
}

// ---- Helpers to run the real jobs with a given seed. ------------------------------------------------------------

struct Inputs {
    // The jobs receive pointers to these native arrays, while the reference reads the plain copies
    // below, so nothing a job does to its input can reach the expected result. An Inputs object
    // has to outlive the job's Execute.
    NativeArray<int> removed;
    NativeArray<Voxel> voxels;
    std::vector<int> removedPlain;
    std::vector<Voxel> voxelsPlain;
};

Inputs MakeInputs(const VoxelData& grid, const std::vector<int>& removed) {
    Inputs in;
    in.removed.assign(removed.begin(), removed.end());
    in.voxels.assign(grid.voxels.begin(), grid.voxels.end());
    in.removedPlain = removed;
    in.voxelsPlain.assign(grid.voxels.begin(), grid.voxels.end());
    return in;
}

/// Cells of a sphere of radius r around c, ascending, as the removal lists them.
std::vector<int> SphereCells(Vector3Int s, Vector3 c, float r) {
    std::vector<int> out;
    for (int i = 0; i < s.x * s.y * s.z; ++i) {
        const Vector3Int p = Cell(i, s);
        const float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
        // Lists cells whether or not they hold a voxel, so on grids with holes the jobs must do
        // their own filtering.
        if (dx * dx + dy * dy + dz * dz <= r * r) out.push_back(i);
    }
    return out;
}

TEST(QuarrixFragmentRandom, XorshiftStepsAndDrawsAreBitExact) {
    // By hand: 1 ^ (1 << 13) = 0x2001, the right shift by 17 adds nothing, and 0x2001 ^ (0x2001 <<
    // 5) = 0x42021.
    EXPECT_EQ(FragmentRandom::Next(1), 0x42021u);
    EXPECT_EQ(FragmentRandom::Next(0x42021u), RefNext(0x42021u));
    FragmentRandom r(1);
    EXPECT_EQ(r.state, 0x42021u);
    const uint32_t s0 = r.state;
    EXPECT_EQ(r.NextBelow(1000), static_cast<uint32_t>((uint64_t{s0} * 1000) >> 32));
    EXPECT_EQ(r.state, RefNext(s0));
    const uint32_t s1 = r.state;
    EXPECT_EQ(r.Between(5, 10), 5 + static_cast<int>((uint64_t{s1} * 5) >> 32));
    // Seeds: value · 123456792 truncated; 0 would freeze the generator.
    EXPECT_EQ(FragmentRandom::SeedFromValue(1.0f), 123456792u);
    EXPECT_EQ(FragmentRandom::SeedFromValue(0.5f), 61728396u);
    // The shifts and xors map 0 to 0, so the constructor must put another state in place of a zero
    // seed.
    FragmentRandom zero(0);
    EXPECT_NE(zero.state, 0u);
    EXPECT_NE(zero.NextBelow(100) + zero.NextBelow(100) + zero.NextBelow(100), 0u);
}

TEST(QuarrixFragmentRandom, InvertedBoundsGiveTheLowerBound) {
    FragmentRandom r(77);
    // Taken as unsigned, 5 - 10 would wrap to a huge span, so Between needs its own case for
    // inverted bounds.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.Between(10, 5), 10);
    EXPECT_EQ(r.Between(3, 3), 3);
}

TEST(QuarrixFragmenters, SingleBoxHoldsTheRemovedVoxelsWithGapsEmpty) {
    auto grid = SolidGrid({8, 8, 8});
    const Vector3Int s = grid->length;
    Quarrix::SingleFragmenter fragmenter(*grid);
    NativeArray<int> removed{VoxelData::To1D(2, 3, 4, s), VoxelData::To1D(5, 3, 4, s)};
    // CreateFragments is called straight after the start with no polling, so it must deliver the
    // finished result by itself.
    ASSERT_TRUE(fragmenter.StartFragmenting(*grid, removed, {}));
    std::vector<Vector3> positions;
    auto grids = fragmenter.CreateFragments(*grid, positions);
    ASSERT_EQ(grids.size(), 1u);
    // The box runs from (2, 3, 4) to the exclusive end (6, 4, 5), which makes it 4 x 1 x 1 with
    // two empty cells between the removed ones.
    EXPECT_EQ(grids[0]->length, Vector3Int(4, 1, 1));
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], Vector3(2, 3, 4));
    EXPECT_TRUE(grids[0]->voxels[0].IsActive());
    EXPECT_FALSE(grids[0]->voxels[1].IsActive());
    EXPECT_FALSE(grids[0]->voxels[2].IsActive());
    EXPECT_TRUE(grids[0]->voxels[3].IsActive());
    // Compares pointers: a fragment gets a palette of its own, so it does not share the source
    // grid's.
    EXPECT_NE(grids[0]->palette, grid->palette);
}

TEST(QuarrixFragmenters, CellsThatWereAlreadyEmptyNeverAppear) {
    auto grid = MakeGrid({6, 6, 6}, [](int x, int, int) { return x < 3 ? Voxel(0, 1) : Voxel::emptyVoxel; });
    Quarrix::SingleFragmenter fragmenter(*grid);
    const auto cells = SphereCells(grid->length, {3, 3, 3}, 2);
    NativeArray<int> removed(cells.begin(), cells.end());
    ASSERT_TRUE(fragmenter.StartFragmenting(*grid, removed, {}));
    std::vector<Vector3> positions;
    auto grids = fragmenter.CreateFragments(*grid, positions);
    ASSERT_EQ(grids.size(), 1u);
    // The sphere reaches from x = 1 to 5, but only x < 3 is filled, so the box covers x = 1 and 2.
    EXPECT_EQ(positions[0].x, 1) << "the box starts at the first active removed cell";
    EXPECT_EQ(grids[0]->length.x, 2);

    auto empty = MakeGrid({6, 6, 6}, [](int, int, int) { return Voxel::emptyVoxel; });
    Quarrix::SphereFragmenter sphere(*empty);
    // Having nothing to fragment is no refusal: the start succeeds and yields no grids. The
    // positions vector still holds an entry from the first part, so CreateFragments must also
    // clear what it is given.
    ASSERT_TRUE(sphere.StartFragmenting(*empty, removed, Quarrix::SphereFragmenterData{}));
    EXPECT_TRUE(sphere.CreateFragments(*empty, positions).empty());
    EXPECT_TRUE(positions.empty());
}

TEST(QuarrixFragmenters, SingleMatchesTheReference) {
    for (uint32_t seed : {3u, 9u, 21u}) {
        auto grid = RandomGrid({12, 10, 9}, 0.6f, 3, seed);
        auto in = MakeInputs(*grid, SphereCells(grid->length, {5.5f, 4, 4}, 3.7f + seed % 3));
        NativeArray<Voxel> frags;
        NativeArray<Vector3Int> lengths;
        Quarrix::RemovedVoxelList scratch;
        // Running the job struct directly leaves out the fragmenter around it, so its inputs are
        // fully known and the output can be compared cell by cell.
        Quarrix::SingleFragmenterJob job{&in.removed, &in.voxels, &frags, &lengths, grid->length, &scratch};
        job.Execute();
        const Boxed ref = RefSingle(in.removedPlain, in.voxelsPlain, grid->length);
        EXPECT_EQ(std::vector<Vector3Int>(lengths.begin(), lengths.end()), ref.lengths);
        ASSERT_EQ(frags.size(), ref.fragments.size());
        for (size_t i = 0; i < frags.size(); ++i) EXPECT_TRUE(frags[i].Equals(ref.fragments[i])) << i;
    }
}

TEST(QuarrixFragmenters, SphereChunksMatchTheReferenceForFixedSeeds) {
    struct Case {
        Vector3Int size;
        float density;
        float radius;
        int rMin, rMax;
    };
    // The cases cover a full grid, one with many holes, and a sphere that contains the whole 10³
    // grid, where chunks run over the far faces. The last one also draws radius 0, a chunk of a
    // single cell.
    const Case cases[] = {{{16, 16, 16}, 1.0f, 5, 5, 10}, {{20, 12, 14}, 0.5f, 6, 1, 4}, {{10, 10, 10}, 0.8f, 9, 0, 3}};
    for (const Case& c : cases)
        for (uint32_t seed : {1u, 12345u, 987654321u}) {
            auto grid = RandomGrid(c.size, c.density, 4, seed + 1);
            auto in = MakeInputs(*grid, SphereCells(c.size, Vector3(c.size.x / 2.0f, c.size.y / 2.0f, c.size.z / 2.0f),
                                                    c.radius));
            NativeArray<Voxel> frags;
            NativeArray<Vector3Int> lengths;
            Quarrix::RemovedVoxelList scratch;
            Quarrix::SphereFragmenterJob job{&in.removed, &in.voxels, &frags, &lengths, seed, c.rMin, c.rMax, 0.5f,
                                             c.size, &scratch};
            job.Execute();
            const Boxed ref = RefSphere(in.removedPlain, in.voxelsPlain, c.size, seed, c.rMin, c.rMax);
            // The boxes are compared first: once a draw differs, all later boxes differ too, and a
            // cell-by-cell report would say little.
            ASSERT_EQ(std::vector<Vector3Int>(lengths.begin(), lengths.end()), ref.lengths) << "seed " << seed;
            ASSERT_EQ(frags.size(), ref.fragments.size());
            for (size_t i = 0; i < frags.size(); ++i) ASSERT_TRUE(frags[i].Equals(ref.fragments[i])) << i;
        }
}

TEST(QuarrixFragmenters, RadiusOneChunkTakesAtMostTheSeedAndItsPositiveNeighbours) {
    auto grid = SolidGrid({8, 8, 8});
    auto in = MakeInputs(*grid, SphereCells(grid->length, {4, 4, 4}, 3));
    NativeArray<Voxel> frags;
    NativeArray<Vector3Int> lengths;
    Quarrix::RemovedVoxelList scratch;
    // Bounds 1 and 2 allow only radius 1, so every chunk is a box of 2³ = 8 cells and the loop
    // below can step by 8.
    Quarrix::SphereFragmenterJob job{&in.removed, &in.voxels, &frags, &lengths, 42, 1, 2, 0.5f, grid->length, &scratch};
    job.Execute();
    ASSERT_EQ(frags.size(), lengths.size() / 2 * 8);
    int taken = 0;
    for (size_t k = 0; k < frags.size(); k += 8) {
        int inChunk = 0;
        for (int i = 0; i < 8; ++i) {
            const bool active = frags[k + static_cast<size_t>(i)].IsActive();
            inChunk += active;
            // Box cells (1,1,0), (1,0,1), (0,1,1), (1,1,1) have squared length above 1.
            if (i == 3 || i == 5 || i == 6 || i == 7) {
                EXPECT_FALSE(active);
            }
        }
        EXPECT_TRUE(frags[k].IsActive()) << "the seed cell belongs to its chunk";
        EXPECT_LE(inChunk, 4);
        taken += inChunk;
    }
    EXPECT_EQ(taken, static_cast<int>(SphereCells(grid->length, {4, 4, 4}, 3).size())) << "every voxel lands in a chunk";
}

TEST(QuarrixFragmenters, VoxelCoverRoundsHalvesToEven) {
    struct Case {
        int removed;
        float cover;
        size_t spawned;
    };
    // 2.5 rounds to 2, 3.5 to 4 and 1.5 to 2. A cover above 1 spawns every cell, a negative one
    // none, and NaN counts as full cover.
    const Case cases[] = {{5, 0.5f, 2}, {7, 0.5f, 4}, {5, 2.0f, 5}, {5, -1.0f, 0}, {5, NAN, 5}, {3, 0.5f, 2}};
    for (const Case& c : cases) {
        auto grid = SolidGrid({10, 1, 1});
        NativeArray<int> removed;
        for (int i = 0; i < c.removed; ++i) removed.push_back(i);
        Quarrix::VoxelFragmenter fragmenter(*grid);
        ASSERT_TRUE(fragmenter.StartFragmenting(*grid, removed, Quarrix::VoxelFragmenterData{c.cover}));
        std::vector<Vector3> positions;
        // This fragmenter makes no grids; its whole result is the list of positions.
        EXPECT_TRUE(fragmenter.CreateFragments(*grid, positions).empty());
        EXPECT_EQ(positions.size(), c.spawned) << c.removed << " x " << c.cover;
        // The cells come in the order drawn, so they are sorted to bring equal ones side by side.
        // The grid is a single row, so x alone identifies a cell.
        std::sort(positions.begin(), positions.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
        EXPECT_TRUE(std::adjacent_find(positions.begin(), positions.end()) == positions.end()) << "distinct cells";
    }
}

TEST(QuarrixFragmenters, VoxelChoiceMatchesTheReference) {
    // The last seed is above the signed 32-bit maximum, so a generator that shifts signed values
    // would give other draws.
    for (uint32_t seed : {5u, 77u, 4000000000u}) {
        auto grid = RandomGrid({14, 14, 14}, 0.7f, 2, seed);
        auto in = MakeInputs(*grid, SphereCells(grid->length, {7, 7, 7}, 5));
        NativeArray<Vector3Int> out;
        Quarrix::RemovedVoxelList scratch;
        Quarrix::VoxelFragmenterJob job{&in.removed, &in.voxels, &out, seed, 0.37f, grid->length, &scratch};
        job.Execute();
        EXPECT_EQ(std::vector<Vector3Int>(out.begin(), out.end()),
                  RefVoxel(in.removedPlain, in.voxelsPlain, grid->length, seed, 0.37f));
    }
}

TEST(QuarrixFragmenters, DuplicatesInTheListBehaveLikeAPlainList) {
    auto grid = SolidGrid({6, 6, 6});
    std::vector<int> cells = SphereCells(grid->length, {2, 2, 2}, 2);
    const std::vector<int> copy = cells;
    // Ten of the 33 cells appear twice, and reversing the list makes it descend. The job's list
    // must therefore consume one copy at a time and must not count on sorted input.
    cells.insert(cells.end(), copy.begin(), copy.begin() + 10);
    std::reverse(cells.begin(), cells.end());
    auto in = MakeInputs(*grid, cells);
    NativeArray<Voxel> frags;
    NativeArray<Vector3Int> lengths;
    Quarrix::RemovedVoxelList scratch;
    Quarrix::SphereFragmenterJob job{&in.removed, &in.voxels, &frags, &lengths, 99, 1, 4, 0.5f, grid->length, &scratch};
    job.Execute();
    const Boxed ref = RefSphere(in.removedPlain, in.voxelsPlain, grid->length, 99, 1, 4);
    // Each draw depends on the list's remaining length and order, so equal boxes imply that the
    // job took the same entries at each step.
    EXPECT_EQ(std::vector<Vector3Int>(lengths.begin(), lengths.end()), ref.lengths);
}

TEST(QuarrixFragmenters, SettingsOfTheWrongKindAreRefused) {
    auto grid = SolidGrid({4, 4, 4});
    NativeArray<int> removed{1, 2, 3};
    engine::Log::Capture log;
    Quarrix::SphereFragmenter sphere(*grid);
    EXPECT_FALSE(sphere.StartFragmenting(*grid, removed, Quarrix::VoxelFragmenterData{}));
    EXPECT_FALSE(sphere.StartFragmenting(*grid, removed, {}));
    Quarrix::VoxelFragmenter voxel(*grid);
    EXPECT_FALSE(voxel.StartFragmenting(*grid, removed, Quarrix::SphereFragmenterData{}));
    // A refused start must leave the fragmenter finished, or a caller that polls would wait for a
    // job that never began. Each of the three refusals logs one entry.
    EXPECT_TRUE(sphere.IsFinished());
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST(QuarrixFragmenters, StartCopiesItsInputsAndDisposeReleasesOnce) {
    // The inner scope ends the grid, the input array and the fragmenter before the count is read
    // again, so only memory that was never released would make a difference.
    const int64_t before = NativeMemory::LiveAllocations();
    {
        auto grid = SolidGrid({10, 10, 10});
        Quarrix::SingleFragmenter fragmenter(*grid);
        const auto cells = SphereCells(grid->length, {5, 5, 5}, 3);
        NativeArray<int> removed(cells.begin(), cells.end());
        ASSERT_TRUE(fragmenter.StartFragmenting(*grid, removed, {}));
        for (int i : cells) grid->voxels[static_cast<size_t>(i)] = Voxel::emptyVoxel;  // the removal goes on at once
        removed.clear();
        std::vector<Vector3> positions;
        auto grids = fragmenter.CreateFragments(*grid, positions);
        ASSERT_EQ(grids.size(), 1u);
        // The count is full although the source voxels and the list were emptied after the start,
        // which shows that the job worked on copies.
        EXPECT_EQ(grids[0]->GetActiveVoxelCount(), static_cast<int>(cells.size()));
        grids.clear();
        fragmenter.Dispose();
        // A second Dispose must do nothing, and a start after it is refused, so no buffer comes
        // back that nobody would release.
        fragmenter.Dispose();
        EXPECT_FALSE(fragmenter.StartFragmenting(*grid, removed, {}));
    }
    EXPECT_EQ(NativeMemory::LiveAllocations(), before);
}

}  // namespace
}  // namespace vs::test
