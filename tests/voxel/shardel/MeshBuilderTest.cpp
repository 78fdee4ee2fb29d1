// The three mesh builders: quad counts of small grids, the same surface as a brute-force face list on random
// grids, winding, layout, index width and the builder life cycle.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "tests/voxel/shardel/GridFixtures.h"
#include "voxel/shardel/MeshBuilder.h"
#include "voxel/shardel/MeshBuilderParallel.h"
#include "voxel/shardel/MeshBuilderSafe.h"

namespace {

using engine::Color;
using engine::Vector3;
using engine::Vector3Int;
using Shardel::VoxelData;
using vs::test::MakeGrid;

// Runs one grid through five ways of building a mesh and checks that each shows the same surface.
// MakeGrid fills a VoxelData from callbacks, Build starts the builder that a Kind names and takes
// its mesh, and MeshFaces breaks that mesh into faces that are compared with BruteForceFaces of
// the same grid. Comparing faces proves the surface but not how well it was merged, so the tests
// also check quad counts, vertex order and index width. The last two tests drive the builders
// directly, because Build hides the steps between start and disposal.
enum class Kind { Normal, NormalParallel, Fast, FastParallel, Safe };
// The order matters to the random-grid test, which compares every later entry with the first. A
// new Kind needs an entry here as well as a case in Name and in Build.
const Kind kKinds[] = {Kind::Normal, Kind::NormalParallel, Kind::Fast, Kind::FastParallel, Kind::Safe};

std::string Name(Kind k) {
    switch (k) {
        case Kind::Normal: return "Normal";
        case Kind::NormalParallel: return "NormalParallel";
        case Kind::Fast: return "Fast";
        case Kind::FastParallel: return "FastParallel";
        case Kind::Safe: return "Safe";
    }
    return "?";
}

// The four sizes grow linearly with the grid's length: 64 cells give 768, 384, 768 and 768. Only
// the Normal and Fast builders take them; the Safe builder is started without a hint.
std::array<int, 4> Hint(const VoxelData& d) {
    const int n = d.Length();
    return {12 * n, 6 * n, 12 * n, 12 * n};
}

// Each parallel Kind shares its builder class with the plain one and differs only in the last
// argument of StartMeshDrawing. The mesh is a shared pointer, so it outlives the local builder
// that made it.
std::shared_ptr<engine::Mesh> Build(Kind kind, const VoxelData& data, bool use32 = false) {
    switch (kind) {
        case Kind::Normal:
        case Kind::NormalParallel: {
            Shardel::MeshBuilder b;
            b.StartMeshDrawing(data, Hint(data), Shardel::Allocator::Persistent, kind == Kind::NormalParallel);
            auto m = b.GetVoxelObject(use32);
            // Disposal comes after the mesh has been taken, since a disposed builder hands out
            // null.
            b.Dispose();
            return m;
        }
        case Kind::Fast:
        case Kind::FastParallel: {
            Shardel::MeshBuilderParallel b;
            b.StartMeshDrawing(data, Hint(data), Shardel::Allocator::Persistent, kind == Kind::FastParallel);
            auto m = b.GetVoxelObject(use32);
            b.Dispose();
            return m;
        }
        case Kind::Safe: {
            Shardel::MeshBuilderSafe b;
            b.StartMeshDrawing(data, Shardel::Allocator::Persistent);
            auto m = b.GetVoxelObject(use32);
            b.Dispose();
            return m;
        }
    }
    // Reached only by a value outside the enum; the callers' ASSERT_TRUE on the mesh then stops
    // the test.
    return nullptr;
}

// One grid and the number of merged quads it must give. A null color leaves the grid in a single
// colour, so that colour borders split no quads.
struct QuadCase {
    const char* name;
    Vector3Int size;
    std::function<bool(int, int, int)> solid;
    std::function<Color(int, int, int)> color;
    int quads;
};

const Color kRed(255, 0, 0, 255);
const Color kBlue(0, 0, 255, 255);

// Equal neighbours merge and hidden faces vanish, so any solid box of one colour gives 6 quads.
// Two voxels of different colours cannot merge: each keeps its 5 exposed faces, which makes 10.
// The wall is a 6 x 1 x 5 box whose ends touch the grid border in x only, so it covers faces
// against the border and faces against empty cells.
std::vector<QuadCase> QuadCases() {
    return {
        {"OneVoxel", {1, 1, 1}, [](int, int, int) { return true; }, nullptr, 6},
        {"TwoVoxelsOneColour", {2, 1, 1}, [](int, int, int) { return true; }, nullptr, 6},
        {"TwoVoxelsTwoColours", {2, 1, 1}, [](int, int, int) { return true; },
         [](int x, int, int) { return x == 0 ? kRed : kBlue; }, 10},
        {"Box4", {4, 4, 4}, [](int, int, int) { return true; }, nullptr, 6},
        {"WallInLargerGrid", {6, 5, 7}, [](int, int y, int z) { return y == 2 && z >= 1 && z <= 5; }, nullptr, 6},
        {"Empty", {3, 3, 3}, [](int, int, int) { return false; }, nullptr, 0},
    };
}

TEST(ShardelMeshBuilders, QuadTables) {
    for (const QuadCase& c : QuadCases()) {
        const VoxelData data = MakeGrid(c.size, c.solid, c.color);
        for (Kind k : kKinds) {
            SCOPED_TRACE(std::string(c.name) + " " + Name(k));
            auto mesh = Build(k, data);
            ASSERT_TRUE(mesh);
            // Quads share no vertices, so each brings 4 vertices and 6 indices: the 10 quads of
            // the two-colour case need 40 and 60. The empty grid must still return a mesh, with
            // all counts at zero.
            EXPECT_EQ(mesh->VertexCount(), 4 * c.quads);
            EXPECT_EQ(mesh->IndexCount(), 6 * c.quads);
            EXPECT_EQ(static_cast<int>(mesh->Colors().size()), 4 * c.quads);
            EXPECT_EQ(static_cast<int>(mesh->Uvs().size()), 4 * c.quads);
            // Starts false so that the check below passes only if MeshFaces sets it.
            bool ok = false;
            EXPECT_EQ(vs::test::MeshFaces(*mesh, ok), vs::test::BruteForceFaces(data));
            EXPECT_TRUE(ok);
        }
    }
}

TEST(ShardelMeshBuilders, SingleVoxelIsTheUnitCubeAroundItsCell) {
    const VoxelData data = MakeGrid({1, 1, 1}, [](int, int, int) { return true; });
    for (Kind k : kKinds) {
        SCOPED_TRACE(Name(k));
        auto mesh = Build(k, data);
        ASSERT_TRUE(mesh);
        // The cell at index 0 is centred on the origin, so cell i spans i - 0.5 to i + 0.5 along
        // each axis.
        EXPECT_EQ(mesh->GetBounds().Min(), Vector3(-0.5f, -0.5f, -0.5f));
        EXPECT_EQ(mesh->GetBounds().Max(), Vector3(0.5f, 0.5f, 0.5f));
    }
}

TEST(ShardelMeshBuilders, BoxFacesAreWholeSides) {
    const VoxelData data = MakeGrid({4, 4, 4}, [](int, int, int) { return true; });
    auto mesh = Build(Kind::Safe, data);
    ASSERT_TRUE(mesh);
    const auto& v = mesh->Vertices();
    // Vertices 0 and 3 of a quad are opposite corners, so a whole 4 x 4 side has a squared
    // diagonal of 16 + 16 = 32. A side split into smaller quads would give less.
    for (size_t q = 0; q < v.size() / 4; ++q) EXPECT_FLOAT_EQ((v[q * 4 + 3] - v[q * 4]).SqrMagnitude(), 32.0f);
}

// The quad layout: vertices bottom-left, bottom-right, top-left, top-right; uvs (0,0) (0,1) (1,0) (1,1); the
// indices V, V-n+2, V+n+2, V+3, V+n+1, V-n+1 for the face normal n; every vertex of a quad has the face colour
// and the recomputed normal points out of the solid cell.
TEST(ShardelMeshBuilders, QuadLayoutAndNormals) {
    const Color c(10, 20, 30, 255);
    const VoxelData data = MakeGrid({1, 1, 1}, [](int, int, int) { return true; }, [&](int, int, int) { return c; });
    for (Kind k : kKinds) {
        SCOPED_TRACE(Name(k));
        auto mesh = Build(k, data);
        ASSERT_TRUE(mesh);
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (int q = 0; q < 6; ++q) {
            const Vector3 bl = v[q * 4], br = v[q * 4 + 1], tl = v[q * 4 + 2], tr = v[q * 4 + 3];
            // Holds for any parallelogram, so it fixes the fourth corner without depending on
            // which way the face looks.
            EXPECT_EQ(tr, tl + (br - bl));
            EXPECT_EQ(mesh->Uvs()[q * 4 + 1], engine::Vector2(0, 1));
            EXPECT_EQ(mesh->Uvs()[q * 4 + 2], engine::Vector2(1, 0));
            const uint32_t V = static_cast<uint32_t>(q * 4);
            // The face lies square to one axis, so two components are zero and the sum below
            // carries the sign of the third.
            const Vector3 outward = mesh->Normals()[q * 4];
            // Outward along +axis means the solid cell is the lower one: mask normal -1.
            const int n = (outward.x + outward.y + outward.z) > 0 ? -1 : 1;
            // A negative n wraps in the unsigned sum and still lands on the right index. With V =
            // 0, n = 1 gives 0 1 3, 3 2 0 and n = -1 gives 0 3 1, 3 0 2: the same two triangles
            // wound the other way.
            const uint32_t expect[6] = {V, V - n + 2, V + n + 2, V + 3, V + n + 1, V - n + 1};
            for (int i = 0; i < 6; ++i) EXPECT_EQ(idx[q * 6 + i], expect[i]);
            for (int i = 0; i < 4; ++i) {
                // The expected colour goes through Voxel too, so any change Voxel makes to a
                // colour applies to both sides of the comparison.
                EXPECT_EQ(vs::test::ColorKey(mesh->Colors()[q * 4 + i]), vs::test::ColorKey(Shardel::Voxel(c, true).color));
                EXPECT_EQ(mesh->Normals()[q * 4 + i], outward);
            }
            EXPECT_FLOAT_EQ(outward.SqrMagnitude(), 1.0f);
            // The outward normal points from the cell centre to the quad.
            EXPECT_GT(Vector3::Dot(outward, (bl + tr) * 0.5f), 0.0f);
        }
    }
}

// On random grids of a few colours every builder shows exactly the brute-force faces, each once, wound towards
// the empty side, and all builders give the same quads up to their order.
TEST(ShardelMeshBuilders, SameSurfaceAsBruteForceOnRandomGrids) {
    // The fixed seed repeats the same sequence of draws on every run, so a failing round can be
    // found again by its number.
    std::mt19937 rng(1234);
    const Color palette[3] = {kRed, kBlue, Color(0, 255, 0, 255)};
    for (int round = 0; round < 24; ++round) {
        const Vector3Int size(1 + static_cast<int>(rng() % 9), 1 + static_cast<int>(rng() % 9),
                              1 + static_cast<int>(rng() % 9));
        // Ranges from 0.15 to 0.942, so the rounds go from sparse grids with many loose voxels to
        // nearly solid ones.
        const float density = 0.15f + 0.8f * static_cast<float>(rng() % 100) / 100.0f;
        const int colours = 1 + static_cast<int>(rng() % 3);
        std::vector<int> cells(static_cast<size_t>(size.x * size.y * size.z));
        // 0 marks an empty cell and 1 to colours a solid one. The palette lookup subtracts 1, so
        // it is valid only for solid cells.
        for (int& c : cells) c = (rng() % 1000) / 1000.0f < density ? 1 + static_cast<int>(rng() % colours) : 0;
        // x runs fastest, then y, then z: in a grid of size (3, 4, 5) the cell (1, 2, 3) is at 1 +
        // (2 + 3 * 4) * 3 = 43.
        auto at = [&](int x, int y, int z) { return cells[static_cast<size_t>(x + (y + z * size.y) * size.x)]; };
        const VoxelData data = MakeGrid(size, [&](int x, int y, int z) { return at(x, y, z) != 0; },
                                        [&](int x, int y, int z) { return palette[at(x, y, z) - 1]; });
        const auto expected = vs::test::BruteForceFaces(data);
        std::vector<std::vector<std::array<float, 13>>> quadSets;
        for (Kind k : kKinds) {
            SCOPED_TRACE("round " + std::to_string(round) + " " + Name(k));
            auto mesh = Build(k, data);
            ASSERT_TRUE(mesh);
            bool ok = false;
            EXPECT_EQ(vs::test::MeshFaces(*mesh, ok), expected);
            EXPECT_TRUE(ok);
            std::vector<std::array<float, 13>> quads;
            const auto& v = mesh->Vertices();
            for (size_t q = 0; q < v.size() / 4; ++q) {
                // Twelve vertex coordinates and then the colour of the first vertex. The vertices
                // stay in their own order, so two quads match only if their corners are laid out
                // alike.
                std::array<float, 13> key{};
                for (int i = 0; i < 4; ++i)
                    for (int a = 0; a < 3; ++a) key[static_cast<size_t>(i * 3 + a)] = v[q * 4 + static_cast<size_t>(i)][a];
                key[12] = static_cast<float>(vs::test::ColorKey(mesh->Colors()[q * 4]));
                quads.push_back(key);
            }
            // Sorting removes the order in which a builder emitted its quads, which is the one
            // difference allowed between builders.
            std::sort(quads.begin(), quads.end());
            quadSets.push_back(std::move(quads));
        }
        // Index i fits both lists because a null mesh ends the test before a set could be skipped.
        for (size_t i = 1; i < quadSets.size(); ++i) EXPECT_EQ(quadSets[i], quadSets[0]) << Name(kKinds[i]);
    }
}

// A 3-D checkerboard exposes every face of every voxel: the fixed quad buffer must still hold them all.
TEST(ShardelMeshBuilders, WorstCaseGridsFitTheQuadBuffer) {
    // With 158 of the 315 cells solid and no two touching by a face, 158 * 6 = 948 faces must fit.
    const VoxelData checker = MakeGrid({9, 7, 5}, [](int x, int y, int z) { return (x + y + z) % 2 == 0; });
    // Alternating colours stop merging along the row: 12 * 4 sides and 2 ends make 50 quads.
    const VoxelData line = MakeGrid({12, 1, 1}, [](int, int, int) { return true; },
                                    [](int x, int, int) { return x % 2 ? kRed : kBlue; });
    for (const VoxelData* data : {&checker, &line}) {
        const auto expected = vs::test::BruteForceFaces(*data);
        for (Kind k : {Kind::Normal, Kind::NormalParallel, Kind::Fast, Kind::FastParallel}) {
            SCOPED_TRACE(Name(k));
            auto mesh = Build(k, *data);
            ASSERT_TRUE(mesh);
            // Nothing can merge in either grid, so every unit face keeps its own quad of 4
            // vertices.
            EXPECT_EQ(static_cast<size_t>(mesh->VertexCount()), expected.size() * 4);
            bool ok = false;
            EXPECT_EQ(vs::test::MeshFaces(*mesh, ok), expected);
        }
    }
}

// More than 65 536 vertices cannot be addressed by 16-bit indices: the mesh takes 32-bit indices by itself.
TEST(ShardelMeshBuilders, LargeMeshesTakeWideIndices) {
    // Half of the 21952 cells are solid, and 10976 * 24 gives 263424 vertices.
    const VoxelData checker = MakeGrid({28, 28, 28}, [](int x, int y, int z) { return (x + y + z) % 2 == 0; });
    for (Kind k : {Kind::Normal, Kind::Safe}) {
        SCOPED_TRACE(Name(k));
        auto mesh = Build(k, checker, false);
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->VertexCount(), 65536);
        EXPECT_EQ(mesh->GetIndexFormat(), engine::IndexFormat::UInt32);
        bool ok = false;
        EXPECT_EQ(vs::test::MeshFaces(*mesh, ok), vs::test::BruteForceFaces(checker));
        EXPECT_TRUE(ok);
    }
    // Merges to 6 quads with 24 vertices, so 16 bits are enough and only the use32 argument
    // decides the width.
    const VoxelData small = MakeGrid({2, 2, 2}, [](int, int, int) { return true; });
    EXPECT_EQ(Build(Kind::Normal, small, false)->GetIndexFormat(), engine::IndexFormat::UInt16);
    EXPECT_EQ(Build(Kind::Normal, small, true)->GetIndexFormat(), engine::IndexFormat::UInt32);
}

TEST(ShardelMeshBuilders, GridMayChangeOnceStarted) {
    VoxelData data = MakeGrid({5, 5, 5}, [](int, int, int) { return true; });
    // Must be computed before the loop below empties the grid, as it describes the state at the
    // start call.
    const auto expected = vs::test::BruteForceFaces(data);
    Shardel::MeshBuilderSafe b;
    b.StartMeshDrawing(data, Shardel::Allocator::Persistent);
    // Overwrites the caller's cells while the job may still be running; the old surface must come
    // out all the same.
    for (auto& v : *data.Blocks) v = Shardel::Voxel::Removed();
    auto mesh = b.GetVoxelObject(false);  // waits for the job
    ASSERT_TRUE(mesh);
    bool ok = false;
    EXPECT_EQ(vs::test::MeshFaces(*mesh, ok), expected);
}

TEST(ShardelMeshBuilders, LifeCycle) {
    const VoxelData data = MakeGrid({3, 3, 3}, [](int, int, int) { return true; });
    {
        Shardel::MeshBuilder b;
        EXPECT_FALSE(b.GetVoxelObject(false)) << "not started";
        b.StartMeshDrawing(data, Hint(data), Shardel::Allocator::Persistent, true);
        // Disposes a started builder whose mesh was never taken; the second call must do nothing
        // harmful.
        b.Dispose();
        b.Dispose();
        EXPECT_FALSE(b.GetVoxelObject(false)) << "disposed";
    }
    {
        Shardel::MeshBuilderParallel b;
        b.StartMeshDrawing(data, Hint(data), Shardel::Allocator::TempJob, true);
        auto m = b.GetVoxelObject(false);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->VertexCount(), 24);
        EXPECT_FALSE(b.GetVoxelObject(false)) << "the mesh is handed out once";
        b.Dispose();
        b.Dispose();
    }
    {
        Shardel::MeshBuilderSafe b;
        b.StartMeshDrawing(data, Shardel::Allocator::Persistent);
        // Polls without taking the mesh, which must still be available afterwards.
        while (!b.IsCompleted()) {
        }
        auto m = b.GetVoxelObject(false);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->VertexCount(), 24);
        b.Dispose();
        EXPECT_FALSE(b.GetVoxelObject(false));
    }
    {
        Shardel::MeshBuilderSafe b;  // destroyed while the job may still run: the destructor waits and releases
        b.StartMeshDrawing(data, Shardel::Allocator::Persistent);
    }
}

}  // namespace
