// Fragments: their small grids, the selection of pre-computed fragments, fragment list files and the run-time
// computation of the fragment table.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Objects.h"
#include "tests/voxel/shardel/GridFixtures.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/FragmentBuilder.h"
#include "voxel/shardel/FragmentGrid.h"
#include "voxel/shardel/FragmentList.h"
#include "voxel/shardel/FragmentSeedSearch.h"
#include "voxel/shardel/SimpleSphere.h"
#include "voxel/shardel/VoxelFragment.h"
#include "voxel/shardel/VoxelStruct.h"

namespace {

using engine::Color;
using engine::Vector3;
using engine::Vector3Int;
using Shardel::FragmentVoxel;
using Shardel::VoxelObject;
using vs::test::Box;
using vs::test::Model;

// Every voxel starts with the global position (9, 9, 9), so a test can tell that Build really
// clears that field and did not just find it at zero. Colour channels are given as 0..255.
FragmentVoxel At(float x, float y, float z, float red = 100) { return {Vector3(x, y, z), Vector3(9, 9, 9), Color(red, 0, 0, 255)}; }

TEST(ShardelFragmentGrid, Shapes) {
    struct Case {
        std::vector<FragmentVoxel> in;
        Vector3Int length;
        std::vector<Vector3> moved;
    };
    // Each length is max - min + 1 per axis, but never below 2. In the last case x runs 1..3 and
    // gives 3, y runs 4..5 and gives 2, and z holds only 2, so its 1 is raised to 2. The lowest
    // corner (1, 4, 2) is subtracted from each position, which turns (1, 5, 2) into (0, 1, 0).
    const Case cases[] = {
        {{At(7, 3, 2)}, {2, 2, 2}, {Vector3(0, 0, 0)}},
        {{At(10, 0, 0), At(11, 0, 0), At(12, 0, 0), At(13, 0, 0), At(14, 0, 0)},
         {5, 2, 2},
         {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0)}},
        {{At(1, 5, 2), At(3, 4, 2)}, {3, 2, 2}, {Vector3(0, 1, 0), Vector3(2, 0, 0)}},
    };
    for (const Case& c : cases) {
        // Build rewrites the list it is given, so it gets a copy and the const case keeps its
        // input.
        std::vector<FragmentVoxel> list = c.in;
        Vector3Int length;
        const Shardel::VoxelData grid = Shardel::FragmentGrid::Build(list, length);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(grid.Size, c.length);
        ASSERT_EQ(list.size(), c.moved.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].Position, c.moved[i]) << "the caller's list is moved to the origin";
            EXPECT_EQ(list[i].GlobalPosition, Vector3::zero);
            const Vector3Int cell = Vector3Int::FloorToInt(c.moved[i]);
            EXPECT_TRUE(grid[grid.Index(cell.x, cell.y, cell.z)].active);
        }
        // Counting the whole grid shows that the cells added by the minimum length of 2 stay
        // inactive; the loop above looks only at the cells that should be filled.
        int active = 0;
        for (auto& v : *grid.Blocks) active += v.active;
        EXPECT_EQ(active, static_cast<int>(c.moved.size()));
    }
    // Both voxels fall in cell 0, with red 10 and then 20. The grid stores colours as 0..1, so the
    // survivor reads 20 / 255.
    std::vector<FragmentVoxel> twice = {At(0, 0, 0, 10), At(0, 0, 0, 20)};
    Vector3Int length;
    const Shardel::VoxelData grid = Shardel::FragmentGrid::Build(twice, length);
    EXPECT_FLOAT_EQ(grid[0].color.r, 20 / 255.0f) << "the later voxel wins";
}

class ShardelFragments : public vs::test::ShardelTest {};

TEST_F(ShardelFragments, ImmediateFragmentWithoutOriginKeepsOnlyItsMesh) {
    engine::SceneObject* object = engine::SceneObject::Create("Piece");
    auto* piece = object->AddComponent<Shardel::VoxelStruct>();
    // The null origin means there is no voxel object behind this piece. The voxel lies away from
    // zero at (7, 3, 2), yet the child is expected at local zero.
    piece->BuildObject({At(7, 3, 2)}, nullptr, Shardel::Allocator::Persistent, false, nullptr);
    ASSERT_EQ(object->transform.ChildCount(), 1);
    engine::SceneObject& child = object->transform.GetChild(0)->Owner();
    EXPECT_EQ(child.name, "VoxelModel 1");
    EXPECT_EQ(child.transform.LocalPosition(), Vector3::zero);
    auto* holder = child.GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(holder && holder->mesh);
    // Six faces with four vertices of their own make 24.
    EXPECT_EQ(holder->mesh->VertexCount(), 24) << "a unit cube";
    // One frame later the VoxelStruct component is gone, while the mesh must live on in the
    // child's filter.
    Step();
    EXPECT_FALSE(object->GetComponent<Shardel::VoxelStruct>());
    EXPECT_TRUE(holder->mesh);
}

TEST_F(ShardelFragments, SelectionOfTheNearest) {
    // Each number is a squared distance from the origin: the object stands at x = sqrt(d). Ranking
    // by distance or by its square gives the same order.
    auto table = [](const std::vector<float>& distances) {
        std::vector<engine::Ref<engine::Transform>> t;
        for (float d : distances) {
            engine::SceneObject* o = engine::SceneObject::Create("F");
            o->transform.SetPosition(Vector3(std::sqrt(d), 0, 0));
            t.emplace_back(&o->transform);
        }
        return t;
    };
    {
        auto t = table({4, 1, 3, 1, 2});
        Shardel::FragmentBuilder b(t, 3, Vector3::zero);
        // Slots 1 and 3 tie at 1 and come out in index order, followed by slot 4 at 2. Slots 2 and
        // 0 are farther away and are not among the three asked for.
        EXPECT_EQ(b.GetFragments(), (std::vector<int>{1, 3, 4}));
        b.Dispose();
        // A second Dispose must do no harm.
        b.Dispose();
    }
    {
        auto t = table({4, 1, 3, 1, 2});
        // One near slot holds a reference to a destroyed object and the other is null. Only three
        // candidates remain for four requests, so the last entry of the result is -1.
        engine::DestroyImmediate(&t[1]->Owner());
        t[3] = nullptr;
        Shardel::FragmentBuilder b(t, 4, Vector3::zero);
        EXPECT_EQ(b.GetFragments(), (std::vector<int>{4, 2, 0, -1})) << "empty and destroyed slots are never chosen";
    }
    {
        auto t = table({4, 1, 3});
        // The mask runs parallel to the table. Its 0 bars slot 1, the nearest, leaving slot 2 at 3
        // and slot 0 at 4; the two requests that cannot be met are filled with -1.
        const std::vector<uint8_t> selectable{1, 0, 1};
        Shardel::FragmentBuilder b(t, 4, Vector3::zero, selectable);
        EXPECT_EQ(b.GetFragments(), (std::vector<int>{2, 0, -1, -1}));
    }
    {
        auto t = table({4, 1});
        Shardel::FragmentBuilder b(t, 2, Vector3::zero);
        b.Dispose();
        EXPECT_EQ(b.GetFragments(), (std::vector<int>{-1, -1})) << "nothing after Dispose";
    }
}

TEST(ShardelFragmentList, PathOfTheListFile) {
    struct Case {
        const char* path;
        int model;
        std::optional<std::string> list;
    };
    // Only a .vox at the very end counts, in either case, and it is replaced by an underscore, the
    // model number and .txt. A .vox inside a directory name stays as it is, and a path without the
    // ending has no list file.
    const Case cases[] = {
        {"house.vox", 0, "house_0.txt"},
        {"dir/a.vox", 2, "dir/a_2.txt"},
        {"HOUSE.VOX", 1, "HOUSE_1.txt"},
        {"models.vox/tower.vox", 0, "models.vox/tower_0.txt"},
        {"tower", 0, std::nullopt},
        {"tower.vox.bak", 0, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Shardel::FragmentList::PathFor(c.path, c.model), c.list) << c.path;
}

TEST(ShardelFragmentList, Parsing) {
    using Parts = std::vector<std::optional<std::vector<int>>>;
    struct Case {
        const char* text;
        Parts parts;
        int warnings;
    };
    // Stands for a part that yields no index. It still takes a place in the result, because a
    // part's position is its fragment number.
    const std::optional<std::vector<int>> none;
    const Case cases[] = {
        {"0,1,2;3,4", {std::vector<int>{0, 1, 2}, std::vector<int>{3, 4}}, 0},
        {"0,1; ;2", {std::vector<int>{0, 1}, none, std::vector<int>{2}}, 0},
        {"0,1;;2", {std::vector<int>{0, 1}, none, std::vector<int>{2}}, 0},
        {" 5 , 6 ;7", {std::vector<int>{5, 6}, std::vector<int>{7}}, 0},
        {"0,1;2\n", {std::vector<int>{0, 1}, std::vector<int>{2}}, 0},
        {"0,1;\r\n", {std::vector<int>{0, 1}, none}, 0},
        {"0,x,2;3", {std::vector<int>{0, 2}, std::vector<int>{3}}, 1},
        {"0,99,-1;3", {std::vector<int>{0}, std::vector<int>{3}}, 2},
        {"99", {none}, 1},
        {"1.5,2", {std::vector<int>{2}}, 1},
        {"", {none}, 0},
    };
    for (const Case& c : cases) {
        engine::Log::Capture log;
        // The 10 is the voxel count, so valid indices are 0..9. In "0,99,-1;3" both 99 and -1 are
        // dropped with one warning each, and "1.5" is refused whole, not cut to 1. Blank parts
        // give no warning, and a part whose entries are all refused ends up like a blank one.
        EXPECT_EQ(Shardel::FragmentList::Parse(c.text, 10, "test"), c.parts) << c.text;
        int warnings = 0;
        for (auto& e : log.Entries()) warnings += e.level == engine::LogLevel::Warning;
        EXPECT_EQ(warnings, c.warnings) << c.text;
    }
}

TEST_F(ShardelFragments, TableFromAListFile) {
    WriteVox("wall.vox", {Box(4, 2, 1)});
    // The wall has 8 voxels, so 42 is out of range. The five parts must give five slots, though
    // only parts 0 and 2 yield a fragment.
    WriteText("wall_0.txt", "0,1; ;5,6,7;42;x");
    engine::Log::Capture log;
    VoxelObject* v = Spawn("Wall", "wall.vox", [](VoxelObject& o) { o.destructible = true; });
    Step();
    EXPECT_FALSE(log.ContainsPart("No Fragment File found"));
    ASSERT_EQ(v->fragmentsT.size(), 5u);
    ASSERT_TRUE(v->fragmentParent);
    EXPECT_EQ(v->fragmentParent->Owner().name, "FragmentParent");
    EXPECT_EQ(v->fragmentParent->Parent(), &v->MeshSpace());
    EXPECT_FALSE(v->fragmentsT[1]) << "a blank part keeps its number, with no fragment";
    EXPECT_FALSE(v->fragmentsT[3]) << "an index outside the model is left out";
    EXPECT_FALSE(v->fragmentsT[4]) << "not a number";
    const std::pair<int, std::vector<int>> built[] = {{0, {0, 1}}, {2, {5, 6, 7}}};
    for (auto& [k, indices] : built) {
        engine::Transform* t = v->fragmentsT[static_cast<size_t>(k)].Get();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Owner().name, "Wall Fragment " + std::to_string(k));
        EXPECT_EQ(t->Parent(), v->fragmentParent.Get());
        EXPECT_FALSE(t->Owner().ActiveSelf());
        auto* f = t->Owner().GetComponent<Shardel::VoxelFragment>();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->fragment, indices);
        EXPECT_EQ(f->voxOrigin.Get(), v);
        // The fragment sits at the world position of its lowest cell.
        Vector3 lowest(1e9f, 1e9f, 1e9f);
        // The minimum is taken per axis, so the result is the corner of the fragment's bounding
        // box and need not be one of its own voxels.
        for (int i : indices) lowest = Vector3::Min(lowest, Vector3(v->data.Cell(i)));
        EXPECT_EQ(t->Position(), v->MeshSpace().TransformPoint(lowest));
        EXPECT_EQ(f->startPosition, t->Position());
    }
    EXPECT_EQ(v->GetVoxelCount(), 8) << "the voxels stay until a removal releases them";
}

// The start voxel of the next run-time fragment, as the pick over every voxel in index order gives it.
int BruteNext(const Shardel::VoxelData& g) {
    // Stays -1 when no voxel is active, which callers use as the end signal.
    int pick = -1;
    for (int i = 0; i < g.Length(); ++i) {
        if (!g[i].active) continue;
        if (pick < 0) {
            pick = i;
            continue;
        }
        const Vector3Int a = g.Cell(i), p = g.Cell(pick);
        // One smaller coordinate is enough to take over: with the pick at (0, 2, 0), a voxel at
        // (3, 1, 0) wins because 1 < 2, despite its larger x. This is not a consistent ordering,
        // so the result depends on scanning in index order and cannot be replaced by a sort or a
        // plain minimum.
        if (a.x < p.x || a.y < p.y || a.z < p.z) pick = i;
    }
    return pick;
}

TEST(ShardelFragmentSeed, SameAsThePickOverEveryVoxel) {
    // The fixed seed makes each run use the same grids, so a failing round and step can be
    // repeated.
    std::mt19937 rng(3);
    for (int round = 0; round < 30; ++round) {
        const Vector3Int size(1 + static_cast<int>(rng() % 30), 1 + static_cast<int>(rng() % 12),
                              1 + static_cast<int>(rng() % 14));
        // The density runs from 0 to 0.99. At 0 the grid is empty and the first answer must
        // already be -1.
        const float density = static_cast<float>(rng() % 100) / 100.0f;
        Shardel::VoxelData g = vs::test::MakeGrid(size, [&](int, int, int) { return (rng() % 100) / 100.0f < density; });
        Shardel::FragmentSeedSearch seeds(g);
        for (int step = 0; step < 200; ++step) {
            const int expected = BruteNext(g);
            ASSERT_EQ(seeds.Next(), expected) << "round " << round << " step " << step;
            // GetNext works from the grid alone, while the seed search is also told of each
            // removal; both must agree with the brute-force pick at every step.
            ASSERT_EQ(VoxelObject::GetNext(g), expected);
            if (expected < 0) break;
            // Remove the pick and a few others, as a fragment would.
            for (int k = 0; k < 3; ++k) {
                // The first removal is the pick itself, so the grid shrinks at every step. The
                // other two are drawn from all cells and may hit one that is already inactive, so
                // Remove must cope with that too.
                const int i = k == 0 ? expected : static_cast<int>(rng() % static_cast<unsigned>(g.Length()));
                // The grid cell is cleared before the search hears of it; both must be updated or
                // the next picks would drift apart.
                g[i] = Shardel::Voxel::Removed();
                seeds.Remove(i);
            }
        }
    }
}

// The run-time computation as described: GetNext over every voxel, a sphere of random radius around it, every
// active voxel of the working copy inside it (in index order) taken.
std::vector<std::vector<int>> ReferenceFragments(Shardel::VoxelData g, float rMin, float rMax, bool& overflow) {
    // The grid parameter is passed by value, so the removals below should leave the tested
    // object's voxels in place.
    std::vector<std::vector<int>> out;
    int k = 0;
    overflow = false;
    for (int s = BruteNext(g); s != -1; s = BruteNext(g)) {
        if (k >= g.Length()) break;
        // Exactly one random number is drawn per fragment, in pick order. An extra or missing draw
        // would shift the radii of all later fragments.
        const Shardel::SimpleSphere sphere(Vector3(g.Cell(s)), engine::Random::Range(rMin, rMax));
        std::vector<int> list;
        for (int i = 0; i < g.Length(); ++i)
            if (g[i].active && sphere.IsInsideSphere(Vector3(g.Cell(i)))) {
                list.push_back(i);
                g[i] = Shardel::Voxel::Removed();
            }
        out.push_back(list);
        ++k;
    }
    // Reaching as many fragments as the grid has cells counts as overflow. The full 3 x 3 x 2 box
    // with one fragment per voxel makes 18 of 18 and sets it; SmallRadii has an empty layer, so
    // its 48 fragments in 60 cells do not.
    overflow = k >= g.Length();
    return out;
}

TEST_F(ShardelFragments, RunTimeComputationMatchesTheReference) {
    struct Case {
        const char* name;
        engine::VoxModel model;
        float rMin, rMax;
        bool table;
    };
    const Case cases[] = {
        {"Building", Model(12, 9, 10, [](int x, int y, int z) { return (x == 0 || y == 0 || x == 11 || y == 8 || z % 4 == 0) ? 1 : 0; }), 2, 5, true},
        {"Noise", Model(9, 9, 9, [](int x, int y, int z) { return (x * 7 + y * 13 + z * 5) % 3 != 0 ? 1 : 0; }), 1, 3, true},
        {"SmallRadii", Model(5, 4, 3, [](int x, int, int) { return x == 2 ? 0 : 1; }), 0.2f, 0.8f, true},
        {"FullGridSmallRadii", Box(3, 3, 2), 0.2f, 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteVox(std::string(c.name) + ".vox", {c.model});
        engine::Log::Capture log;
        // The object draws its radii from this state during the spawn and first step. The same
        // seed is set again before the reference runs, so both see the same sequence.
        engine::Random::InitState(777);
        VoxelObject* v = Spawn(c.name, std::string(c.name) + ".vox", [&](VoxelObject& o) {
            o.destructible = true;
            o.destructionPFS->fragSphereRadiusMin = c.rMin;
            o.destructionPFS->fragSphereRadiusMax = c.rMax;
        });
        Step();
        EXPECT_TRUE(log.Contains("No Fragment File found, consider precaulculating Fragments in the Editor"));
        engine::Random::InitState(777);
        bool overflow = false;
        const auto expected = ReferenceFragments(v->data, c.rMin, c.rMax, overflow);
        EXPECT_EQ(overflow, !c.table);
        // On overflow the object keeps neither a partial table nor a parent for it, so there is
        // nothing to compare.
        if (!c.table) {
            EXPECT_TRUE(log.Contains("Calculating fragments caused Stackoverflow, make sure values are correct!"));
            EXPECT_TRUE(v->fragmentsT.empty());
            EXPECT_FALSE(v->fragmentParent);
            continue;
        }
        ASSERT_EQ(v->fragmentsT.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            ASSERT_TRUE(v->fragmentsT[k]);
            EXPECT_EQ(v->fragmentsT[k]->Owner().GetComponent<Shardel::VoxelFragment>()->fragment, expected[k]) << k;
        }
        // Neighbouring cells are 1 apart, so a sphere with a radius below 1 holds only its own
        // start voxel.
        if (c.rMax < 1) {
            EXPECT_EQ(static_cast<int>(expected.size()), v->GetVoxelCount()) << "one fragment per voxel";
        }
    }
}

TEST_F(ShardelFragments, DebugPaintsEachFragmentOneColour) {
    WriteVox("wall.vox", {Box(4, 2, 1)});
    WriteText("wall_0.txt", "0,1,2;3,4,5,6,7");
    VoxelObject* v = Spawn("Wall", "wall.vox", [](VoxelObject& o) {
        o.destructible = true;
        o.debug = true;
    });
    Step();
    for (auto [a, b] : {std::pair{0, 2}, std::pair{3, 7}})
        for (int i = a; i <= b; ++i) EXPECT_EQ(v->data[i].color, v->data[a].color);
    // The equality checks alone would also pass on a wall of a single colour; this one shows that
    // the two fragments were painted differently.
    EXPECT_NE(v->data[0].color, v->data[3].color);
}

TEST_F(ShardelFragments, PreComputedFragmentLifeCycle) {
    WriteVox("wall.vox", {Box(8, 2, 1)});
    WriteText("wall_0.txt", "0,1;2,3;4,5;6,7;8,9;10,11;12,13;14,15");
    VoxelObject* v = Spawn("Wall", "wall.vox", [](VoxelObject& o) {
        o.destructible = true;
        o.delayRecalculation = false;
    });
    // Turned before the first step builds the fragments, so that the reset has a rotation other
    // than identity to restore.
    v->GetTransform().SetRotation(engine::Quaternion::Euler(0, 45, 0));
    Step();
    engine::Transform* t = v->fragmentsT[1].Get();
    auto* f = t->Owner().GetComponent<Shardel::VoxelFragment>();
    const Vector3 start = t->Position();
    v->ComputeCollision(0.7f, t->Position(), Vector3::up, -1);  // six of the eight fragments
    EXPECT_TRUE(t->Owner().ActiveSelf());
    EXPECT_TRUE(f->released);
    // Moves the released fragment away from its start, so that ResetFrag has a change to undo.
    t->SetPosition(start + Vector3(0, -3, 0));
    ASSERT_TRUE(f->IsInvoking("DestroyFrag"));
    // The hiding time lies between 5 and 10 s. 240 frames of 0.02 s make 4.8 s, just short of the
    // earliest moment, and the next 260 bring the total to 10 s, the latest.
    engine::Engine::Frames(240, 0.02f);  // 4.8 s: still there
    EXPECT_TRUE(t->Owner().ActiveSelf());
    engine::Engine::Frames(260, 0.02f);  // 10 s in all
    EXPECT_FALSE(t->Owner().ActiveSelf()) << "hidden 5 to 10 s after its release";
    EXPECT_TRUE(v->fragmentsT[1]) << "hidden, not destroyed";
    // Since the fragment was only hidden, it can be put back at its start, inactive and ready to
    // be released again.
    f->ResetFrag();
    EXPECT_EQ(t->Position(), start);
    EXPECT_EQ(t->Rotation(), f->startRotation);
    EXPECT_FALSE(t->Owner().ActiveSelf());
    EXPECT_FALSE(f->released);
}

// A fragment whose mesh comes out empty is reported and removed, and its slot stays empty.
TEST_F(ShardelFragments, InvalidFragmentMesh) {
    engine::SceneObject* object = engine::SceneObject::Create("Frag");
    auto* f = object->AddComponent<Shardel::VoxelFragment>();
    engine::Log::Capture log;
    // The reference can be asked after the object's destruction, when the raw pointer must no
    // longer be used.
    engine::Ref<engine::SceneObject> ref = object;
    // Without voxels there is no mesh to show, so the build reports failure through its return
    // value as well as the log. The object itself is gone after the next step.
    EXPECT_FALSE(f->BuildObject({}, {}, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Meshbuilder returned invalid fragment Mesh!"));
    Step();
    EXPECT_TRUE(ref.IsNone());
}

}  // namespace
