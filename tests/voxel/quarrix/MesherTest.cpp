// The greedy meshers: quad tables, equality of the two meshers, faces against a brute-force list, index width,
// bounds, and their lifetime (disposal during jobs, guards after disposal, mesh data release).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "QuarrixTestGrids.h"
#include "engine/math/Mathf.h"
#include "voxel/jobs/quarrix/GreedyMesher.h"
#include "voxel/jobs/quarrix/TripleGreedyMesher.h"

namespace vs::test {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;
using engine::Vector3Int;
using Quarrix::GreedyMesher;
using Quarrix::MesherBase;
using Quarrix::NativeMemory;
using Quarrix::TripleGreedyMesher;

// Selects the mesher under test. Each TEST_P below runs once per value, so both meshers have to
// meet the same expectations.
enum class Kind { Simple, Parallel3 };

// Returns the base type, so the tests drive both meshers through the MesherBase interface alone.
// The scale is the edge length of one voxel in mesh units.
std::unique_ptr<MesherBase> MakeMesher(Kind kind, float scale, const VoxelData& grid) {
    if (kind == Kind::Simple) return std::make_unique<GreedyMesher>(scale, grid);
    return std::make_unique<TripleGreedyMesher>(scale, grid);
}

// The three calls must come in this order: Prepare takes over the grid and starts the face
// merging, StartBuildMesh waits for that and starts writing the mesh, and CompleteMeshBuilding
// hands the result over. The mesher can be prepared again afterwards.
std::shared_ptr<Mesh> BuildWithJob(MesherBase& mesher, const VoxelData& grid) {
    mesher.Prepare(grid);
    mesher.StartBuildMesh();
    return mesher.CompleteMeshBuilding();
}

// The mesher is destroyed on return, so the mesh it hands out must not depend on the mesher's
// buffers.
std::shared_ptr<Mesh> Build(Kind kind, const VoxelData& grid, float scale = 1.0f) {
    auto mesher = MakeMesher(kind, scale, grid);
    return BuildWithJob(*mesher, grid);
}

/// A unit face: axis, plane coordinate along it, the two cell coordinates across it, direction, colour index.
using Face = std::tuple<int, int, int, int, int, int>;

/// Every face of the mesh's quads, split into unit faces (voxel size 1), with the palette index found by colour.
std::multiset<Face> FacesOfMesh(const Mesh& mesh, const VoxelData& grid) {
    // A multiset keeps duplicates, so a face that is emitted twice makes the comparison fail; a
    // plain set would hide it.
    std::multiset<Face> faces;
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& c = mesh.Colors();
    // Each run of four vertices is one quad. Writing the bound as q + 3 < size also copes with an
    // empty mesh, where size - 3 would wrap around.
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        // The normal is parallel to one axis, so its non-zero component names the axis the quad is
        // perpendicular to.
        int d = 0;
        for (int a = 0; a < 3; ++a)
            if (n[q][a] != 0) d = a;
        const int sign = n[q][d] > 0 ? 1 : -1;
        // The two axes across the face follow d cyclically: d = 1 gives u = 2 and w = 0.
        // FacesOfGrid uses the same order, without which the tuples could not be compared.
        const int u = (d + 1) % 3, w = (d + 2) % 3;
        Vector3 lo = v[q], hi = v[q];
        // Taking the minimum and maximum of the corners makes the result independent of the order
        // in which a mesher writes them. All four must share one normal and one colour.
        for (int k = 0; k < 4; ++k) {
            lo = Vector3::Min(lo, v[q + k]);
            hi = Vector3::Max(hi, v[q + k]);
            EXPECT_EQ(n[q + k], n[q]);
            EXPECT_EQ(c[q + k], c[q]);
        }
        // Stays -1 when the palette lacks the colour. If two palette entries were equal, the
        // higher index would win, so the grids compared here need distinct colours.
        int colorIndex = -1;
        for (int p = 0; p < grid.PaletteLength(); ++p)
            if ((*grid.palette)[p] == c[q]) colorIndex = p;
        // Cells are centred on whole numbers, so their borders lie at halves: cell 0 spans -0.5 to
        // 0.5, which become planes 0 and 1 here. Rounding absorbs small float errors.
        const int plane = engine::Mathf::RoundToInt(lo[d] + 0.5f);
        // Cuts a merged quad back into unit faces, so the comparison does not depend on how faces
        // were merged. A quad from -0.5 to 2.5 along u yields i = 0, 1 and 2.
        for (int i = engine::Mathf::RoundToInt(lo[u] + 0.5f); i < engine::Mathf::RoundToInt(hi[u] + 0.5f); ++i)
            for (int j = engine::Mathf::RoundToInt(lo[w] + 0.5f); j < engine::Mathf::RoundToInt(hi[w] + 0.5f); ++j)
                faces.insert({d, plane, i, j, sign, colorIndex});
    }
    return faces;
}

/// Brute force: a face wherever a solid cell meets an empty cell or the grid's edge.
std::multiset<Face> FacesOfGrid(const VoxelData& grid) {
    std::multiset<Face> faces;
    const Vector3Int s = grid.length;
    // Cells outside the grid count as empty, which gives the outer faces. The range check must
    // come before To1D, since a coordinate past an edge could otherwise map to another cell's
    // index.
    auto solid = [&](Vector3Int p) {
        for (int a = 0; a < 3; ++a)
            if (p[a] < 0 || p[a] >= s[a]) return false;
        return grid.voxels[VoxelData::To1D(p.x, p.y, p.z, s)].IsActive();
    };
    for (int z = 0; z < s.z; ++z)
        for (int y = 0; y < s.y; ++y)
            for (int x = 0; x < s.x; ++x) {
                const Vector3Int p{x, y, z};
                if (!solid(p)) continue;
                const int color = grid.voxels[VoxelData::To1D(x, y, z, s)].color;
                for (int d = 0; d < 3; ++d)
                    for (int sign : {-1, 1}) {
                        Vector3Int nb = p;
                        nb[d] += sign;
                        if (solid(nb)) continue;
                        const int u = (d + 1) % 3, w = (d + 2) % 3;
                        // The plane number follows the convention of FacesOfMesh: a voxel at 2 has
                        // its lower face on plane 2 and its upper face on plane 3.
                        faces.insert({d, p[d] + (sign > 0 ? 1 : 0), p[u], p[w], sign, color});
                    }
            }
    return faces;
}

// Quads do not share vertices, because normal and colour are stored per vertex, so four vertices
// make one quad.
int Quads(const Mesh& m) { return m.VertexCount() / 4; }

class MesherKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(MesherKinds, SingleVoxelIsACubeAroundTheOrigin) {
    auto grid = SolidGrid({1, 1, 1});
    auto mesh = Build(GetParam(), *grid);
    ASSERT_TRUE(mesh);
    // Six faces with four vertices each give 24 vertices; two triangles per face give 6 * 2 * 3 =
    // 36 indices.
    EXPECT_EQ(mesh->VertexCount(), 24);
    EXPECT_EQ(mesh->IndexCount(), 36);
    for (const Vector3& p : mesh->Vertices())
        for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(std::fabs(p[a]), 0.5f);
    std::set<std::tuple<float, float, float>> normals;
    for (const Vector3& n : mesh->Normals()) normals.insert({n.x, n.y, n.z});
    EXPECT_EQ(normals.size(), 6u);
    EXPECT_EQ(mesh->GetBounds().center, Vector3::zero);
    EXPECT_EQ(mesh->GetBounds().Size(), Vector3::one);
}

TEST_P(MesherKinds, QuadCountsOfSmallShapes) {
    struct Case {
        const char* name;
        Vector3Int size;
        std::function<Voxel(int, int, int)> fill;
        int quads;
    };
    // Two neighbours of one colour merge into a single box. With two colours the four long sides
    // split in two, giving 4 * 2 + 2 ends = 10 quads. Diagonal voxels share only an edge, so both
    // keep their six faces.
    const Case cases[] = {
        {"30 cube, one colour", {30, 30, 30}, [](int, int, int) { return Voxel(0, 1); }, 6},
        {"two neighbours, one colour", {2, 1, 1}, [](int, int, int) { return Voxel(0, 1); }, 6},
        {"two neighbours, two colours", {2, 1, 1}, [](int x, int, int) { return Voxel(static_cast<uint8_t>(x), 1); }, 10},
        {"two diagonal voxels", {2, 2, 1}, [](int x, int y, int) { return x == y ? Voxel(0, 1) : Voxel::emptyVoxel; }, 12},
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(c.size, c.fill, {Color::red, Color::blue});
        auto mesh = Build(GetParam(), *grid);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_EQ(Quads(*mesh), c.quads) << c.name;
    }
}

TEST_P(MesherKinds, VoxelSizeScalesPositionsAndBounds) {
    auto grid = SolidGrid({30, 30, 30});
    auto mesh = Build(GetParam(), *grid, 0.5f);
    EXPECT_EQ(mesh->GetBounds().Size(), Vector3(15, 15, 15));
    // The first cell's centre stays at the origin, so at size 0.5 the mesh runs from -0.25 to
    // 14.75 and its middle is 7.25, not 7.5.
    EXPECT_EQ(mesh->GetBounds().center, Vector3(7.25f, 7.25f, 7.25f));
}

TEST_P(MesherKinds, FacesMatchABruteForceListAndTrianglesFaceOutwards) {
    for (uint32_t seed : {1u, 7u, 99u}) {
        // Three different edge lengths expose swapped axes, which a cube could hide. Fixed seeds
        // keep a failure repeatable.
        auto grid = RandomGrid({7, 5, 6}, 0.45f, 3, seed);
        auto mesh = Build(GetParam(), *grid);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(FacesOfMesh(*mesh, *grid), FacesOfGrid(*grid)) << "seed " << seed;
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            // The cross product of two triangle edges follows the winding order. A positive dot
            // product with the stored normal means that the winding and the normal agree on which
            // side is the front.
            const Vector3 cross = Vector3::Cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
            EXPECT_GT(Vector3::Dot(cross, mesh->Normals()[idx[t]]), 0) << "triangle " << t / 3;
        }
    }
}

TEST_P(MesherKinds, IndexWidthSwitchesAt65000Vertices) {
    // Isolated voxels on every second cell: 6 quads (24 vertices) each.
    for (int voxels : {2708, 2709}) {
        auto grid = MakeGrid({27, 27, 27}, [&](int x, int y, int z) {
            // Numbers the even cells. An edge of 27 has 14 of them, so there are 14 * 14 * 14 =
            // 2744 places, enough for 2709 voxels.
            const int n = (x / 2) + (y / 2) * 14 + (z / 2) * 196;
            return (x % 2 == 0 && y % 2 == 0 && z % 2 == 0 && n < voxels) ? Voxel(0, 1) : Voxel::emptyVoxel;
        });
        auto mesh = Build(GetParam(), *grid);
        ASSERT_EQ(mesh->VertexCount(), voxels * 24);
        EXPECT_EQ(mesh->GetIndexFormat(), voxels * 24 < 65000 ? engine::IndexFormat::UInt16 : engine::IndexFormat::UInt32);
        EXPECT_EQ(mesh->IndexCount(), voxels * 36);
    }
}

TEST_P(MesherKinds, ZeroSizeGridGivesNoMeshAndEmptyGridAMeshWithoutVertices) {
    auto zero = MakeGrid({0, 0, 0}, [](int, int, int) { return Voxel::emptyVoxel; });
    auto mesher = MakeMesher(GetParam(), 1, *zero);
    mesher->Prepare(*zero);
    EXPECT_TRUE(mesher->isEmpty);
    // Without any cells there is no mesh object at all, and asking for one without StartBuildMesh
    // must still return. A grid that has cells but no active voxel gives a mesh with zero vertices
    // instead.
    EXPECT_FALSE(mesher->CompleteMeshBuilding());

    auto hollow = MakeGrid({3, 3, 3}, [](int, int, int) { return Voxel::emptyVoxel; });
    auto mesh = Build(GetParam(), *hollow);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), 0);
    auto instant = MakeMesher(GetParam(), 1, *hollow);
    instant->Prepare(*hollow);
    EXPECT_EQ(instant->CreateMeshInstantly()->VertexCount(), 0);
}

TEST_P(MesherKinds, InstantBuildEqualsJobBuildAndTheMesherIsReused) {
    auto grid = RandomGrid({9, 4, 6}, 0.5f, 4, 3);
    auto mesher = MakeMesher(GetParam(), 1.0f, *grid);
    auto jobMesh = BuildWithJob(*mesher, *grid);
    // CreateMeshInstantly replaces StartBuildMesh and CompleteMeshBuilding, but it needs a fresh
    // Prepare just as they do.
    mesher->Prepare(*grid);
    auto instantMesh = mesher->CreateMeshInstantly();
    EXPECT_EQ(instantMesh->Vertices(), jobMesh->Vertices());
    EXPECT_EQ(instantMesh->Indices(), jobMesh->Indices());
    EXPECT_EQ(instantMesh->GetBounds(), jobMesh->GetBounds());
    EXPECT_NE(instantMesh, jobMesh) << "every build makes a new mesh";

    // Changes one cell to empty and one to a given colour on the same mesher, so faces left over
    // from the earlier builds would show up in the comparison.
    grid->voxels[0] = Voxel::emptyVoxel;
    grid->voxels[1] = Voxel(2, 1);
    auto rebuilt = BuildWithJob(*mesher, *grid);
    EXPECT_EQ(FacesOfMesh(*rebuilt, *grid), FacesOfGrid(*grid));
}

TEST_P(MesherKinds, GridMayChangeOncePrepareReturned) {
    auto grid = SolidGrid({8, 8, 8});
    auto mesher = MakeMesher(GetParam(), 1, *grid);
    mesher->Prepare(*grid);
    for (auto& v : grid->voxels) v = Voxel::emptyVoxel;  // the job reads its own copy
    mesher->StartBuildMesh();
    // Six quads are the solid cube as it was during Prepare; reading the emptied grid would give
    // none.
    EXPECT_EQ(Quads(*mesher->CompleteMeshBuilding()), 6);
}

TEST_P(MesherKinds, PaletteStaysAliveUntilTheFaceMergingEnds) {
    auto grid = SolidGrid({16, 16, 16});
    // A weak pointer watches the palette without keeping it alive, so expiry shows that the last
    // owner has let go.
    std::weak_ptr<Quarrix::Data::Palette> old = grid->palette;
    auto mesher = MakeMesher(GetParam(), 1, *grid);
    mesher->Prepare(*grid);
    grid->palette = std::make_shared<Quarrix::Data::Palette>(1, Color::red);  // replaced while the job may run
    mesher->StartBuildMesh();  // waits for the face merging
    EXPECT_TRUE(old.expired()) << "the replaced palette is released once the job that read it is done";
    // The old palette is white and the new one red, so white proves that the colours come from the
    // palette seen by Prepare.
    EXPECT_EQ(mesher->CompleteMeshBuilding()->Colors()[0], Color::white);
}

TEST_P(MesherKinds, DisposeDuringJobsWaitsReleasesOnceAndGuardsLaterCalls) {
    auto grid = RandomGrid({32, 32, 32}, 0.5f, 2, 5);
    // Counted after the grid exists and before the mesher does, so any later difference belongs to
    // the mesher.
    const int64_t before = NativeMemory::LiveAllocations();
    auto mesher = MakeMesher(GetParam(), 1, *grid);
    mesher->Prepare(*grid);
    mesher->StartBuildMesh();
    EXPECT_TRUE(mesher->HoldsMeshData());
    mesher->Dispose();  // the mesh job may still run
    EXPECT_TRUE(mesher->dataDisposed);
    EXPECT_FALSE(mesher->HoldsMeshData()) << "mesh data written for a mesh nobody takes is released";
    EXPECT_EQ(NativeMemory::LiveAllocations(), before);
    // A second Dispose must change nothing; releasing twice would push the count below the
    // starting value.
    mesher->Dispose();
    EXPECT_EQ(NativeMemory::LiveAllocations(), before);

    // After disposal, a late Prepare or StartBuildMesh must not touch the released buffers.
    mesher->Prepare(*grid);
    mesher->StartBuildMesh();
    EXPECT_TRUE(mesher->IsGreedyJobFinished());
    EXPECT_TRUE(mesher->IsMeshJobFinished());
    EXPECT_EQ(NativeMemory::LiveAllocations(), before);
}

TEST_P(MesherKinds, DroppedMesherStillReleasesItsBuffers) {
    auto grid = RandomGrid({24, 24, 24}, 0.5f, 2, 11);
    const int64_t before = NativeMemory::LiveAllocations();
    {
        // Leaving the scope without Dispose makes the destructor responsible for finishing the job
        // and releasing the buffers the job works on.
        auto mesher = MakeMesher(GetParam(), 1, *grid);
        mesher->Prepare(*grid);  // destroyed while its job may run
    }
    EXPECT_EQ(NativeMemory::LiveAllocations(), before);
}

// The lambda puts readable names into the test names in place of the default numeric suffix.
INSTANTIATE_TEST_SUITE_P(Quarrix, MesherKinds, ::testing::Values(Kind::Simple, Kind::Parallel3),
                         [](const ::testing::TestParamInfo<Kind>& k) { return k.param == Kind::Simple ? "Simple" : "Parallel3"; });

TEST(QuarrixMeshers, BothMeshersWriteTheSameMeshData) {
    for (uint32_t seed : {2u, 5u, 8u, 13u}) {
        // The fill grows with the seed, from 0.46 for seed 2 to 0.79 for seed 13, so sparse and
        // dense grids are both covered.
        auto grid = RandomGrid({11, 6, 9}, 0.4f + seed * 0.03f, 5, seed);
        // Here the arrays are compared element by element, so the order of quads and vertices must
        // match as well. A size of 0.7 has no exact float value and would reveal differing
        // arithmetic.
        auto simple = Build(Kind::Simple, *grid, 0.7f);
        auto triple = Build(Kind::Parallel3, *grid, 0.7f);
        EXPECT_EQ(simple->Vertices(), triple->Vertices()) << seed;
        EXPECT_EQ(simple->Normals(), triple->Normals()) << seed;
        EXPECT_EQ(simple->Colors(), triple->Colors()) << seed;
        EXPECT_EQ(simple->Indices(), triple->Indices()) << seed;
        EXPECT_EQ(simple->GetBounds(), triple->GetBounds()) << seed;
    }
}

TEST(QuarrixMeshers, PaletteIndexPastThePaletteShowsWhite) {
    // Index 9 points past a palette of one entry. The mesher must fall back to white and not read
    // beyond the palette.
    auto grid = MakeGrid({1, 1, 1}, [](int, int, int) { return Voxel(9, 1); }, {Color::red});
    auto mesh = Build(Kind::Simple, *grid);
    EXPECT_EQ(mesh->Colors()[0], Color::white);
}

TEST(QuarrixMeshers, MaskLengthIsTheSquareOfTheLargestEdge) {
    // The largest edge is 7, so 7 * 7 = 49 entries are enough for a slice along any axis; the
    // biggest slice here has 7 * 3 = 21 cells.
    EXPECT_EQ(MesherBase::GetMaskLength({3, 7, 2}), 49);
    EXPECT_EQ(MesherBase::GetMaskLength({0, 0, 0}), 0);
}

}  // namespace
}  // namespace vs::test
