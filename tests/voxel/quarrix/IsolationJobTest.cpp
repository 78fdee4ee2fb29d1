// Labelling and extraction: labels against the rewrite-every-earlier-cell reference and a flood fill, the anchor
// table, label range, and the boxed parts.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>

#include "QuarrixTestGrids.h"
#include "voxel/jobs/quarrix/CCL_Isolator.h"
#include "voxel/jobs/quarrix/IsolationProcessor.h"
#include "voxel/jobs/quarrix/VoxelOverride.h"

namespace vs::test {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using Quarrix::IsolationOrigin;
using Quarrix::LabelBuffer;

/// The labelling as first described: a merge rewrites the merged labels in every earlier cell.
std::vector<uint32_t> ReferenceLabels(const VoxelData& grid, IsolationOrigin origin) {
    const Vector3Int s = grid.length;
    const int n = s.x * s.y * s.z;
    std::vector<uint32_t> L(static_cast<size_t>(n), 0);
    // With an anchor face, label 1 is reserved for anchored parts and numbering starts at 2.
    // Without one it starts at 1, so the part holding the first active cell ends up with 1.
    uint32_t next = origin == IsolationOrigin::None ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        if (!grid.voxels[static_cast<size_t>(i)].IsActive()) continue;
        // Undoes i = x + y * s.x + z * s.x * s.y. In a 4 x 6 x 3 grid, i = 41 gives x = 1, y = 17
        // / 4 = 4 and z = 1.
        const int x = i % s.x, y = (i % (s.x * s.y)) / s.x, z = i / (s.x * s.y);
        // Only the three neighbours already visited in this order are read. A neighbour outside
        // the grid counts as 0, just like an empty cell.
        const uint32_t a = y > 0 ? L[static_cast<size_t>(i - s.x)] : 0;
        const uint32_t b = x > 0 ? L[static_cast<size_t>(i - 1)] : 0;
        const uint32_t c = z > 0 ? L[static_cast<size_t>(i - s.x * s.y)] : 0;
        if (a == 0 && b == 0 && c == 0) {
            L[static_cast<size_t>(i)] = next++;
            continue;
        }
        // At least one neighbour label is non-zero here, so the start value is always replaced.
        // Taking the smallest makes the older label win each merge.
        uint32_t m = UINT32_MAX;
        for (uint32_t v : {a, b, c})
            if (v != 0) m = std::min(m, v);
        L[static_cast<size_t>(i)] = m;
        // Cells from i + 1 on have no label yet, so rewriting up to i is enough. Replaced numbers
        // are not used again, which leaves gaps in the final labels.
        for (uint32_t v : {a, b, c})
            if (v != 0 && v != m)
                for (int k = 0; k < i; ++k)
                    if (L[static_cast<size_t>(k)] == v) L[static_cast<size_t>(k)] = m;
    }
    if (origin == IsolationOrigin::None) return L;
    for (int i = 0; i < n; ++i) {
        const int x = i % s.x, y = (i % (s.x * s.y)) / s.x, z = i / (s.x * s.y);
        const bool onFace = (origin == IsolationOrigin::XPos && x == s.x - 1) || (origin == IsolationOrigin::XNeg && x == 0) ||
                            (origin == IsolationOrigin::YPos && y == s.y - 1) || (origin == IsolationOrigin::YNeg && y == 0) ||
                            (origin == IsolationOrigin::ZPos && z == s.z - 1) || (origin == IsolationOrigin::ZNeg && z == 0);
        // Read afresh for each cell: once one face cell has turned its whole part into 1, the
        // part's other face cells are skipped.
        const uint32_t l = L[static_cast<size_t>(i)];
        if (onFace && l != 0 && l != 1)
            for (uint32_t& v : L)
                if (v == l) v = 1;
    }
    return L;
}

/// Component number per cell by breadth-first search through faces (-1 for empty cells).
std::vector<int> FloodFill(const VoxelData& grid) {
    const Vector3Int s = grid.length;
    const int n = s.x * s.y * s.z;
    // -1 stands for both empty and not yet visited, so the voxel's own state is checked alongside
    // it wherever a cell is taken up.
    std::vector<int> comp(static_cast<size_t>(n), -1);
    int count = 0;
    for (int start = 0; start < n; ++start) {
        if (!grid.voxels[static_cast<size_t>(start)].IsActive() || comp[static_cast<size_t>(start)] >= 0) continue;
        std::queue<int> q;
        q.push(start);
        // Marked when queued, not when taken out; otherwise a cell with several neighbours in the
        // queue would be added more than once.
        comp[static_cast<size_t>(start)] = count;
        while (!q.empty()) {
            const int i = q.front();
            q.pop();
            const Vector3Int p{i % s.x, (i % (s.x * s.y)) / s.x, i / (s.x * s.y)};
            for (int d = 0; d < 3; ++d)
                for (int sign : {-1, 1}) {
                    Vector3Int nb = p;
                    nb[d] += sign;
                    // Must come before To1D(): an x of -1 would otherwise give the index of the
                    // last cell in the previous row and join cells that do not touch.
                    if (nb[d] < 0 || nb[d] >= s[d]) continue;
                    const int j = VoxelData::To1D(nb.x, nb.y, nb.z, s);
                    if (grid.voxels[static_cast<size_t>(j)].IsActive() && comp[static_cast<size_t>(j)] < 0) {
                        comp[static_cast<size_t>(j)] = count;
                        q.push(j);
                    }
                }
        }
        ++count;
    }
    return comp;
}

// Runs the isolator under test and copies its labels out, because GetResults() refers to a buffer
// reached through the isolator, which ends with this function.
std::vector<uint32_t> Labels(const VoxelData& grid, IsolationOrigin origin) {
    Quarrix::CCL_Isolator isolator(origin, grid);
    isolator.Begin(grid);
    const LabelBuffer& l = isolator.GetResults();
    return std::vector<uint32_t>(l.begin(), l.end());
}

// In a 9 x 7 x 9 grid, 5 x 5 = 25 teeth each start with a label of their own, and the bar at y = 6
// joins them all into one part.
std::unique_ptr<VoxelData> Comb(Vector3Int size) {
    // Teeth hanging from a bar at the top: many provisional labels that merge late.
    return MakeGrid(size, [&](int x, int y, int z) {
        return (y == size.y - 1 || (x % 2 == 0 && z % 2 == 0)) ? Voxel(0, 1) : Voxel::emptyVoxel;
    });
}

TEST(QuarrixLabelling, LabelsEqualTheReferenceForEveryOrigin) {
    std::vector<std::unique_ptr<VoxelData>> grids;
    // The second argument comes to 0.50, 0.65 and 0.80 for the three seeds.
    for (uint32_t seed : {1u, 2u, 3u}) grids.push_back(RandomGrid({9, 8, 7}, 0.35f + 0.15f * seed, 1, seed));
    grids.push_back(Comb({9, 7, 9}));
    grids.push_back(SolidGrid({5, 5, 5}));
    for (const auto& grid : grids)
        for (int o = 0; o <= 6; ++o) {
            const auto origin = static_cast<IsolationOrigin>(o);
            // Compares the numbers themselves, not just the grouping, so an isolator that finds
            // the right parts but numbers them differently fails too.
            EXPECT_EQ(Labels(*grid, origin), ReferenceLabels(*grid, origin)) << "origin " << o;
        }
}

// Label numbers and component numbers need not be equal here; they only have to pair up one to
// one.
TEST(QuarrixLabelling, PartsAreTheFaceConnectedComponents) {
    auto grid = RandomGrid({12, 12, 12}, 0.45f, 1, 17);
    const auto labels = Labels(*grid, IsolationOrigin::None);
    const auto comp = FloodFill(*grid);
    std::map<uint32_t, int> labelToComp;
    std::map<int, uint32_t> compToLabel;
    for (size_t i = 0; i < labels.size(); ++i) {
        ASSERT_EQ(labels[i] == 0, comp[i] < 0);
        if (labels[i] == 0) continue;
        // emplace() keeps the first pairing it is given, so later cells are compared with it. This
        // map catches one label spread over two components, the other one a component split
        // between two labels.
        auto [a, newA] = labelToComp.emplace(labels[i], comp[i]);
        auto [b, newB] = compToLabel.emplace(comp[i], labels[i]);
        EXPECT_EQ(a->second, comp[i]);
        EXPECT_EQ(b->second, labels[i]);
    }
}

TEST(QuarrixLabelling, AnchorTable) {
    // A 3-wide column with a gap at y = 2, plus a stub touching x = lx - 1 above the gap.
    auto grid = MakeGrid({4, 6, 3}, [](int x, int y, int z) {
        const bool column = x < 3 && y != 2;
        const bool stub = x == 3 && y == 4 && z == 1;
        return (column || stub) ? Voxel(0, 1) : Voxel::emptyVoxel;
    });
    auto labelAt = [&](const std::vector<uint32_t>& l, int x, int y, int z) {
        return l[static_cast<size_t>(VoxelData::To1D(x, y, z, grid->length))];
    };
    const auto yNeg = Labels(*grid, IsolationOrigin::YNeg);
    EXPECT_EQ(labelAt(yNeg, 0, 0, 0), 1u);
    EXPECT_GT(labelAt(yNeg, 0, 4, 0), 1u) << "the part above the gap is loose";
    const auto xPos = Labels(*grid, IsolationOrigin::XPos);
    EXPECT_EQ(labelAt(xPos, 0, 4, 0), 1u) << "the upper part touches x = lx - 1 through the stub";
    EXPECT_GT(labelAt(xPos, 0, 0, 0), 1u);
    // Without an anchor, 1 is simply the first label handed out. The lower part holds cell 0 and
    // keeps it, as merges keep the smaller number.
    const auto none = Labels(*grid, IsolationOrigin::None);
    EXPECT_EQ(labelAt(none, 0, 0, 0), 1u) << "the part holding the first active cell";
    EXPECT_GT(labelAt(none, 0, 4, 0), 1u);
    const auto yPos = Labels(*grid, IsolationOrigin::YPos);
    EXPECT_EQ(labelAt(yPos, 0, 5, 0), 1u);
    EXPECT_GT(labelAt(yPos, 0, 0, 0), 1u);
}

TEST(QuarrixLabelling, EdgeContactDoesNotConnect) {
    // Only (0, 0) and (1, 1) are filled, at indices 0 and 3. They share an edge but no face, so
    // the second stays loose above the anchored first.
    auto grid = MakeGrid({2, 2, 1}, [](int x, int y, int) { return x == y ? Voxel(0, 1) : Voxel::emptyVoxel; });
    const auto l = Labels(*grid, IsolationOrigin::YNeg);
    EXPECT_EQ(l[0], 1u);
    EXPECT_GT(l[3], 1u);
}

TEST(QuarrixLabelling, EmptyAnchorFaceLeavesEverythingLoose) {
    auto grid = MakeGrid({3, 3, 3}, [](int, int y, int) { return y > 0 ? Voxel(0, 1) : Voxel::emptyVoxel; });
    // Empty cells pass as 0; the 18 filled ones form one part that never reaches y = 0 and so must
    // not get the anchored label.
    for (uint32_t l : Labels(*grid, IsolationOrigin::YNeg)) EXPECT_NE(l, 1u);
}

// There are 48 x 48 x 48 parts, more than the 65,536 values sixteen bits can hold, so narrower
// labels would make separate parts share a number.
TEST(QuarrixLabelling, MoreThanSixteenBitsOfLabelsStayDistinct) {
    // Isolated voxels on every second cell of a 96³ grid: 110,592 parts, each with a label of its own.
    const Vector3Int size{96, 96, 96};
    auto grid = MakeGrid(size, [](int x, int y, int z) {
        return (x % 2 == 0 && y % 2 == 0 && z % 2 == 0) ? Voxel(0, 1) : Voxel::emptyVoxel;
    });
    const auto labels = Labels(*grid, IsolationOrigin::YNeg);
    std::set<uint32_t> loose;
    int anchored = 0, voxels = 0;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        if (!grid->voxels[static_cast<size_t>(i)].IsActive()) continue;
        ++voxels;
        const int y = (i % (size.x * size.y)) / size.x;
        if (y == 0) {
            EXPECT_EQ(labels[static_cast<size_t>(i)], 1u);
            ++anchored;
        } else {
            EXPECT_GT(labels[static_cast<size_t>(i)], 1u);
            loose.insert(labels[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(anchored, 48 * 48);
    // The set drops duplicates, so its size matches 110,592 - 2,304 = 108,288 only if no two loose
    // voxels share a label.
    EXPECT_EQ(static_cast<int>(loose.size()), voxels - anchored);
}

TEST(QuarrixExtraction, PartsComeOutInTheOrderOfTheirFirstCellsAsBoxes) {
    // Two loose blocks above a cut: a 2x1x1 bar at y = 3 and a single voxel at (3, 4, 2).
    auto grid = MakeGrid({5, 5, 3}, [](int x, int y, int z) {
        const bool floor = y == 0;
        const bool bar = y == 3 && z == 0 && (x == 1 || x == 2);
        const bool single = x == 3 && y == 4 && z == 2;
        // The colour follows x, so the bar's cells at x = 1 and x = 2 get colours 1 and 0, which
        // shows whether voxels keep their order inside the box.
        return (floor || bar || single) ? Voxel(static_cast<uint8_t>(x % 2), 1) : Voxel::emptyVoxel;
    }, {engine::Color::red, engine::Color::green});
    Quarrix::CCL_Isolator isolator(IsolationOrigin::YNeg, *grid);
    isolator.Begin(*grid);
    // A reference into the isolator's results, used again by VoxelOverride at the end, so the
    // isolator has to stay alive until then.
    const LabelBuffer& labels = isolator.GetResults();
    Quarrix::IsolationProcessor processor(*grid);
    processor.ProcessIsolationData(labels);
    std::vector<Vector3> positions;
    auto parts = processor.CreateFragments(*grid, positions);
    ASSERT_EQ(parts.size(), 2u);
    // The bar comes first because its first cell has index 1 + 3 * 5 = 16, while the single voxel
    // sits at 3 + 4 * 5 + 2 * 25 = 73. Each position is the smallest cell of the part's box.
    EXPECT_EQ(positions[0], Vector3(1, 3, 0));
    EXPECT_EQ(parts[0]->length, Vector3Int(2, 1, 1));
    EXPECT_EQ(parts[0]->voxels[0].color, 1);
    EXPECT_EQ(parts[0]->voxels[1].color, 0);
    EXPECT_EQ(positions[1], Vector3(3, 4, 2));
    EXPECT_EQ(parts[1]->length, Vector3Int(1, 1, 1));
    EXPECT_EQ(*parts[1]->palette, *grid->palette);
    // Same colours but a palette object of its own, so the part does not share it with the source
    // grid.
    EXPECT_NE(parts[1]->palette, grid->palette);

    // Runs after CreateFragments(), which still needs the loose voxels in the grid. It empties 2 +
    // 1 = 3 cells and leaves the 5 x 3 floor.
    const int emptied = Quarrix::VoxelOverride{&grid->voxels, &labels}.Execute();
    EXPECT_EQ(emptied, 3);
    EXPECT_EQ(grid->GetActiveVoxelCount(), 15) << "the floor stays";
}

TEST(QuarrixExtraction, BoxesHoldOnlyTheirOwnLabel) {
    // Two interlocking L shapes whose boxes overlap, both loose (anchored nowhere on y = 0).
    auto grid = MakeGrid({4, 4, 1}, [](int x, int y, int) {
        // Shape a fills 4 of the 6 cells in x 0 to 2, y 1 to 2, and shape b 4 of the 6 in x 1 to
        // 3, y 2 to 3. The shapes meet only at edges, so they stay two parts.
        const bool a = (y == 1 && x <= 2) || (x == 0 && y == 2);
        const bool b = (y == 3 && x >= 1) || (x == 3 && y == 2);
        return (a || b) ? Voxel(0, 1) : Voxel::emptyVoxel;
    });
    Quarrix::CCL_Isolator isolator(IsolationOrigin::YNeg, *grid);
    isolator.Begin(*grid);
    Quarrix::IsolationProcessor processor(*grid);
    processor.ProcessIsolationData(isolator.GetResults());
    std::vector<Vector3> positions;
    auto parts = processor.CreateFragments(*grid, positions);
    ASSERT_EQ(parts.size(), 2u);
    // Both parts have the same count and size, so these checks do not depend on which comes first.
    EXPECT_EQ(parts[0]->GetActiveVoxelCount(), 4);
    EXPECT_EQ(parts[1]->GetActiveVoxelCount(), 4);
    EXPECT_EQ(parts[0]->length, Vector3Int(3, 2, 1));
    EXPECT_EQ(parts[1]->length, Vector3Int(3, 2, 1));
}

TEST(QuarrixExtraction, NothingLooseGivesNoGrid) {
    auto grid = SolidGrid({3, 3, 3});
    Quarrix::CCL_Isolator isolator(IsolationOrigin::YNeg, *grid);
    isolator.Begin(*grid);
    Quarrix::IsolationProcessor processor(*grid);
    // All 27 voxels hang together and reach y = 0, so label 1 is the only one and there is nothing
    // to box.
    processor.ProcessIsolationData(isolator.GetResults());
    std::vector<Vector3> positions;
    EXPECT_TRUE(processor.CreateFragments(*grid, positions).empty());
    EXPECT_TRUE(positions.empty());
}

}  // namespace
}  // namespace vs::test
