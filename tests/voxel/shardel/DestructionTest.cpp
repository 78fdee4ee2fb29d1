// Removal: the nearest-voxel search and its reach, the four removal types, the end of a removal (events,
// re-mesh, sound), owners by tag and level, and removals that overlap re-meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "engine/core/Objects.h"
#include "engine/render/ParticleSystem.h"
#include "tests/voxel/shardel/GridFixtures.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/FragmentsAmountController.h"
#include "voxel/shardel/IVoxelOwner.h"
#include "voxel/shardel/MeshChild.h"
#include "voxel/shardel/ObjectDestruction.h"
#include "voxel/shardel/VoxelFragment.h"
#include "voxel/shardel/VoxelStruct.h"

namespace {

using engine::Color;
using engine::Vector3;
using engine::Vector3Int;
using Shardel::VoxelObject;
using Type = VoxelObject::DestructionType;
using vs::test::Box;
using vs::test::MakeGrid;
using vs::test::Model;

// Shared set-up for the removal tests. The expected counts rest on one rule: a removal asks for
// its strength times 30 voxels, rounded down, so 0.7 asks for 21 and 0.5 for 15. Cells are centred
// on whole numbers, so the face of a cube of 10 lies at 9.5 and a hit at 9.6 is just outside it.
class ShardelDestruction : public vs::test::ShardelTest {
protected:
    /// A loaded, meshed, destructible object of `type` on model `file`.
    VoxelObject* Load(const std::string& name, const std::string& file, Type type,
                      const std::function<void(VoxelObject&)>& setup = nullptr) {
        // The settings are made in the spawn callback, so they are in place before the first frame
        // runs and the model is meshed.
        VoxelObject* v = Spawn(name, file, [&](VoxelObject& o) {
            o.destructible = true;
            o.destructionType = type;
            // With the delay off, the removed voxels and the events can be checked as soon as
            // ComputeCollision returns; tests about waiting switch it on again.
            o.delayRecalculation = false;
            // Runs last so that a test can override the defaults above, delayRecalculation
            // included.
            if (setup) setup(o);
        });
        Step();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(StepUntilMeshed(*v));
        return v;
    }
    /// World position of a cell of `v`.
    static Vector3 CellWorld(VoxelObject& v, Vector3 cell) { return v.MeshSpace().TransformPoint(cell); }

    // Inactive objects are found too, which the thrown cubes need while they are still hidden.
    // Objects already on their way out are skipped, so pieces of an earlier case do not count.
    static std::vector<engine::SceneObject*> Named(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : engine::AllLoadedObjects(true))
            if (o->name == name && !o->IsBeingDestroyed()) out.push_back(o);
        return out;
    }
};

// The search gives what a pass over every voxel gives: nearest below a squared distance of 999, lowest index on
// ties, a voxel exactly at the reach found, nothing beyond it; also while voxels are being removed one by one.
TEST(ShardelNearestVoxel, SameAsAPassOverEveryVoxel) {
    // A fixed seed, so a failing round comes back on the next run of the same build.
    std::mt19937 rng(99);
    // The values lie on both sides of the limit of 999: 31.6 squared is 998.56 and 32 squared is
    // 1024. Beyond it a larger reach must change nothing, and a negative reach must find nothing.
    const float reaches[] = {-1, 0, 0.5f, 1, 3.5f, 10, 31, 31.6f, 32, 100, 1e9f};
    for (int round = 0; round < 40; ++round) {
        const Vector3Int size(1 + static_cast<int>(rng() % 45), 1 + static_cast<int>(rng() % 20),
                              1 + static_cast<int>(rng() % 40));
        // From 0 to 0.99. At 0 no voxel is active, so the search also has to cope with an empty
        // grid.
        const float density = static_cast<float>(rng() % 100) / 100.0f;
        Shardel::VoxelData grid = MakeGrid(size, [&](int, int, int) { return (rng() % 1000) / 1000.0f < density; });
        // One index serves all queries of a round, so it has to stay right while voxels disappear
        // between them.
        Shardel::VoxelSearchIndex index;
        for (int q = 0; q < 60; ++q) {
            // Half-integer points make many ties; some points lie outside the grid.
            auto coord = [&](int extent) {
                // Whole numbers from -15 to extent + 14. For an extent of 10 that is -15 to 24,
                // well outside the cells 0 to 9 on both sides.
                const float v = static_cast<float>(static_cast<int>(rng() % static_cast<unsigned>(extent + 30)) - 15);
                return rng() % 2 ? v + 0.5f : v + static_cast<float>(rng() % 100) / 100.0f;
            };
            const Vector3 p(coord(size.x), coord(size.y), coord(size.z));
            const float reach = reaches[rng() % std::size(reaches)];
            // An ASSERT, so the test stops at the first difference and the message gives the
            // round, point and reach to repeat it with.
            ASSERT_EQ(index.Nearest(grid, p, reach), vs::test::BruteNearest(grid, p, reach))
                << "round " << round << " point " << engine::ToString(p) << " reach " << reach;
            // Every third query takes away the voxel nearest to its point, up to 20 in a round, so
            // later queries run on a grid with holes.
            if (q % 3 == 0) {
                const int v = index.Nearest(grid, p, 1e9f);
                // Even with a huge reach the result can be -1: the grid may be empty or everything
                // may lie beyond the 999 limit.
                if (v >= 0) {
                    grid[v] = Shardel::Voxel::Removed();
                    // The index keeps its own record of active voxels. Changing the grid alone
                    // would leave it offering a voxel that is gone.
                    index.SetActive(v, false);
                }
            }
        }
    }
}

TEST(ShardelNearestVoxel, ReachTable) {
    // A row of voxels along x from 0 to 39, searched from x = -0.5.
    const Shardel::VoxelData row = MakeGrid({40, 1, 1}, [](int x, int, int) { return x >= 2; });
    // The same index is asked about two grids of equal size in turn. The last two results hold
    // only if it notices the change of grid.
    Shardel::VoxelSearchIndex index;
    struct Case {
        float reach;
        int expected;
    };
    // Cells 0 and 1 are empty, so the nearest voxel is cell 2, at 2.5 from the point. A reach of
    // 2.4 misses it and 2.5 just finds it. Here -1 finds nothing, whereas ComputeCollision takes
    // -1 as a request for the object's default reach.
    const Case cases[] = {{2.4f, -1}, {2.5f, 2}, {3.5f, 2}, {-1, -1}, {100, 2}};
    for (const Case& c : cases) EXPECT_EQ(index.Nearest(row, Vector3(-0.5f, 0, 0), c.reach), c.expected) << c.reach;
    // Nothing at a squared distance of 999 or more is ever found, whatever the reach.
    const Shardel::VoxelData far = MakeGrid({40, 1, 1}, [](int x, int, int) { return x == 32; });
    // 32 - 0.4 = 31.6, squared 998.56, is just under the limit; 32 - 0.3 = 31.7, squared 1004.89,
    // is over it.
    EXPECT_EQ(index.Nearest(far, Vector3(0.4f, 0, 0), 1e9f), 32) << "31.6 away";
    EXPECT_EQ(index.Nearest(far, Vector3(0.3f, 0, 0), 1e9f), -1) << "31.7 away";
}

TEST_F(ShardelDestruction, ReachOfARemoval) {
    WriteVox("row.vox", {Box(40, 1, 1)});
    struct Case {
        // Passed to ComputeCollision as its last argument; -1 selects the object's own
        // maxVoxelDistance.
        float overrideMax;
        int removedFromTheEnd;
    };
    // Hits 5.5 units beyond the last voxel (x = 39) with a default maxVoxelDistance of 10.
    const Case cases[] = {{3.5f, 0}, {-1, 5}, {6.5f, 2}, {100, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrideMax);
        VoxelObject* v = Load("Row", "row.vox", Type::PassiveVoxelRemoval);
        v->ComputeCollision(0.7f, CellWorld(*v, Vector3(44.5f, 0, 0)), Vector3::up, c.overrideMax);
        // Counts the voxels still standing at the end of the row. Zero here, together with the
        // total below, shows that exactly the end cells went and no others.
        int left = 0;
        for (int x = 40 - c.removedFromTheEnd; x < 40; ++x) left += v->data[x].active;
        EXPECT_EQ(left, 0);
        EXPECT_EQ(v->GetVoxelCount(), 40 - c.removedFromTheEnd);
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelDestruction, PassiveRemovalTakesTheNearestVoxelsOneByOne) {
    WriteVox("cube.vox", {Box(8, 8, 8)});
    struct Case {
        float strength;
        int removed;
        int events;
    };
    // 0.36 * 30 = 10.8 gives ten voxels. 0.35 would give ten as well by that sum, but it lies at
    // the threshold where nothing is removed and no event is sent.
    const Case cases[] = {{0.7f, 21, 1}, {0.35f, 0, 0}, {0.36f, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        VoxelObject* v = Load("Cube", "cube.vox", Type::PassiveVoxelRemoval);
        int events = 0;
        // The event carries the strength as it was passed in, not the number of voxels.
        v->onDestruction.Add([&](Vector3, float s) {
            ++events;
            EXPECT_FLOAT_EQ(s, c.strength);
        });
        // A deep copy, because the removals are played through on it first and must not touch the
        // object's own voxels.
        Shardel::VoxelData expected = v->data.DeepCopy();
        const Vector3 local(3.2f, 7.6f, 4.1f);
        // Repeats the removal by brute force: find the nearest voxel, take it away, search again.
        // The reach of 10 matches the object's default, which the -1 in the call below selects.
        for (int k = 0; k < c.removed; ++k) expected[vs::test::BruteNearest(expected, local, 10)] = Shardel::Voxel::Removed();
        v->ComputeCollision(c.strength, CellWorld(*v, local), Vector3::up, -1);
        EXPECT_EQ(v->data.GetVoxels(), expected.GetVoxels());
        EXPECT_EQ(events, c.events);
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelDestruction, FragmentingRemoval) {
    WriteVox("cube.vox", {Box(10, 10, 10)});
    // The tag of the object decides how long its fragments live, so every tag runs the same
    // removal and differs only in the range expected of the timer.
    for (const char* tag : {"block", "BigMob", "ground", "building"}) {
        SCOPED_TRACE(tag);
        VoxelObject* v = Load("Wall", "cube.vox", Type::FragmentationRemoval);
        // Set after loading and before the hit: the removal goes by the tag the object has at that
        // moment.
        v->Owner().tag = tag;
        v->ComputeCollision(0.7f, CellWorld(*v, Vector3(5, 5, 9.6f)), Vector3::up, -1);
        const auto fragments = Named("Wall Fragment");
        ASSERT_FALSE(fragments.empty());
        int voxels = 0, counted = 0;
        for (engine::SceneObject* f : fragments) {
            auto* timer = f->GetComponent<Shardel::ObjectDestruction>();
            ASSERT_TRUE(timer);
            const float t = timer->time_until_destroy;
            if (std::string(tag) == "block" || std::string(tag) == "ground") {
                EXPECT_GE(t, 0.1f);
                EXPECT_LE(t, 1.0f);
            } else if (std::string(tag) == "BigMob") {
                EXPECT_GE(t, 0.9f);
                EXPECT_LE(t, 1.3f);
            } else {
                EXPECT_GE(t, 5.0f);
                EXPECT_LE(t, 10.0f);
            }
            // The fragment object itself carries the timer; its mesh sits on a single child.
            ASSERT_EQ(f->transform.ChildCount(), 1);
            auto* holder = f->transform.GetChild(0)->Owner().GetComponent<engine::MeshFilter>();
            ASSERT_TRUE(holder && holder->mesh);
            const int n = static_cast<int>(holder->mesh->VertexCount() > 0);
            EXPECT_EQ(n, 1);
            // Each fragment shows between one and nine voxels (a walk of 2 to 9, cut short at a dead end).
            bool ok = false;
            const auto faces = vs::test::MeshFaces(*holder->mesh, ok);
            EXPECT_TRUE(ok);
            // A lone voxel already shows six faces, and any larger connected piece shows more.
            EXPECT_GE(faces.size(), 6u);
            counted += 1;
        }
        // Voxels gone from the wall, out of 10 * 10 * 10.
        voxels = 1000 - v->GetVoxelCount();
        Step();
        for (engine::SceneObject* f : fragments)
            EXPECT_FALSE(f->GetComponent<Shardel::VoxelStruct>()) << "not resetable: no origin kept";
        // Fragments are made while fewer than 21 voxels plus one per fragment have gone.
        EXPECT_GE(voxels + counted, 21);
        // Before the last fragment the sum was at most 20, and that fragment adds at most nine
        // voxels and one for itself, so the sum ends between 21 and 30. Three fragments of six
        // voxels stop it exactly: 18 + 3 = 21.
        EXPECT_LT(voxels + counted - 10, 21);
        EXPECT_LE(voxels, 9 * counted);
        // The fragments are objects of their own and have to be destroyed separately, or Named
        // would return them again for the next tag.
        for (engine::SceneObject* f : fragments) engine::DestroyImmediate(f);
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelDestruction, FragmentsOfAResetableObjectKnowTheirOrigin) {
    WriteVox("cube.vox", {Box(6, 6, 6)});
    // With isResetable on, each fragment also gets a VoxelStruct that points back to the object it
    // came from.
    VoxelObject* v = Load("Wall", "cube.vox", Type::FragmentationRemoval, [](VoxelObject& o) { o.isResetable = true; });
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(3, 3, 5.6f)), Vector3::up, -1);
    const auto fragments = Named("Wall Fragment");
    ASSERT_FALSE(fragments.empty());
    for (engine::SceneObject* f : fragments) {
        auto* piece = f->GetComponent<Shardel::VoxelStruct>();
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->voxOrigin.Get(), v);
    }
}

TEST_F(ShardelDestruction, ActiveRemovalThrowsCubesThatShowWithTheNewMesh) {
    // Every voxel uses palette entry 2, which is green here, so the colour of any cube can be
    // checked without knowing which voxel it came from.
    WriteVox("cube.vox", {Model(6, 6, 6, [](int, int, int) { return 2; })}, {{2, {0, 255, 0, 255}}});
    VoxelObject* v = Load("Wall", "cube.vox", Type::ActiveVoxelRemoval, [](VoxelObject& o) {
        // The delay leaves a span between the removal and the new mesh; without it there would be
        // no hidden state to look at.
        o.delayRecalculation = true;
        o.loadingTime = 1;
    });
    v->ComputeCollision(0.5f, CellWorld(*v, Vector3(3, 3, 5.6f)), Vector3::up, -1);
    const auto cubes = Named("Cube");
    // 0.5 * 30 = 15, one cube for each removed voxel.
    ASSERT_EQ(cubes.size(), 15u);
    for (engine::SceneObject* c : cubes) {
        EXPECT_FALSE(c->ActiveSelf()) << "hidden until the new mesh shows";
        auto* holder = c->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(holder && holder->mesh);
        EXPECT_EQ(holder->mesh->Colors().front(), Color(0, 1, 0, 1));
    }
    // Waits for the first cube only; the loop after it then requires the others to have appeared
    // by the same step.
    ASSERT_TRUE(StepUntil([&] { return cubes.front()->ActiveSelf(); }, 5));
    for (engine::SceneObject* c : cubes) EXPECT_TRUE(c->ActiveSelf());
    EXPECT_EQ(v->GetVoxelCount(), 216 - 15);
}

TEST_F(ShardelDestruction, EffectTakesTheLastRemovedColour) {
    WriteVox("cube.vox", {Model(4, 4, 4, [](int, int, int) { return 3; })}, {{3, {0, 0, 255, 255}}});
    engine::SceneObject* effect = engine::SceneObject::Create("Sparks");
    // The particle system sits on a child of the effect, so the colour has to reach systems below
    // the root of the copy.
    engine::SceneObject::Create("Emitter", &effect->transform)->AddComponent<engine::ParticleSystem>();
    VoxelObject* v = Load("Wall", "cube.vox", Type::PassiveVoxelRemoval, [&](VoxelObject& o) { o.particle = effect; });
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(2, 2, 3.6f)), Vector3(0, 0, 1), -1);
    // Far beyond the default reach of 10, so nothing is removed, yet the effect still plays. Its
    // colour must not be the blue left from the hit before.
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(200, 2, 3.6f)), Vector3(0, 0, 1), -1);
    const auto copies = Named("Sparks(Clone)");
    ASSERT_EQ(copies.size(), 2u);
    auto colour = [](engine::SceneObject* o) { return o->GetComponentInChildren<engine::ParticleSystem>(true)->startColor; };
    EXPECT_EQ(colour(copies[0]), Color(0, 0, 1, 1));
    EXPECT_EQ(colour(copies[1]), Color(1, 0, 1, 1)) << "nothing in reach: magenta";
    // The copy is turned so that its up axis follows the normal passed with the hit.
    EXPECT_EQ(copies[0]->transform.Up(), Vector3(0, 0, 1));
    // A Ref can be asked whether its object still exists, which a plain pointer cannot tell after
    // the object is destroyed.
    engine::Ref<engine::SceneObject> copy = copies[0];
    // 60 frames of 0.02 s make 1.2 s, a little more than the second the copy lives.
    engine::Engine::Frames(60, 0.02f);
    EXPECT_TRUE(copy.IsNone()) << "removed after 1 s";
}

// A table whose fragments are pairs of voxels along x: fragment k holds cells (2k, y, z) and (2k + 1, y, z).
std::string PairTable(int X, int Y, int Z) {
    // Voxel indices run along x first, then y, then z. In a 12 x 2 x 6 model the pair at (2, 1, 3)
    // starts at 2 + (1 + 3 * 2) * 12 = 86 and is written as 86,87; with a semicolon between pairs.
    std::string text;
    for (int z = 0; z < Z; ++z)
        for (int y = 0; y < Y; ++y)
            for (int x = 0; x + 1 < X; x += 2) {
                const int i = x + (y + z * Y) * X;
                text += std::to_string(i) + "," + std::to_string(i + 1) + ";";
            }
    // Drops the semicolon after the last pair. The text must not be empty here, so X has to be at
    // least 2 and Y and Z at least 1.
    text.pop_back();
    return text;
}

TEST_F(ShardelDestruction, PreCalculatedFragmentsNearestTheHitAreReleased) {
    WriteVox("wall.vox", {Box(12, 2, 6)});
    WriteText("wall_0.txt", PairTable(12, 2, 6));
    for (bool job : {true, false}) {
        SCOPED_TRACE(job);
        VoxelObject* v = Load("Wall", "wall.vox", Type::PreCalculatedFragments, [&](VoxelObject& o) {
            o.destructionPFS->useJobFragmentation = job;
            o.delayRecalculation = true;
            o.loadingTime = 1;
        });
        // Six pairs in each row, 2 * 6 rows: 72 fragments for 144 voxels.
        ASSERT_EQ(v->fragmentsT.size(), 72u);
        const Vector3 hit = CellWorld(*v, Vector3(6.2f, 0.4f, 2.9f));
        // Expected: by distance of each fragment object (its minimum corner) from the hit, ties to the lower number.
        std::vector<std::pair<float, int>> order;
        // Taken before the hit, while all fragments are still in their places on the object.
        for (int k = 0; k < 72; ++k) order.push_back({(v->fragmentsT[k]->Position() - hit).SqrMagnitude(), k});
        // The sort is stable, so fragments at equal distance stay in the order of their numbers,
        // which is the tie rule expected of the removal.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        // Job: floor(21 / 3.5) = 6 fragments; without: fragments until 21 voxels (2 each): 11.
        const size_t count = job ? 6 : 11;
        v->ComputeCollision(0.7f, hit, Vector3::up, -1);
        // The selection is not finished within the call above; it needs a frame.
        Step(2);
        std::set<int> released;
        // Fragments wait inactive on the object, so an active one is a released one.
        for (int k = 0; k < 72; ++k)
            if (v->fragmentsT[k]->Owner().ActiveSelf()) released.insert(k);
        std::set<int> expected;
        for (size_t i = 0; i < count; ++i) expected.insert(order[i].second);
        EXPECT_EQ(released, expected);
        for (int k : released) {
            engine::Transform* t = v->fragmentsT[k].Get();
            // A released fragment is detached, so it no longer follows the object or goes away
            // with it.
            EXPECT_EQ(t->Parent(), nullptr);
            for (int index : t->Owner().GetComponent<Shardel::VoxelFragment>()->fragment) {
                EXPECT_FALSE(v->data[index].active);
                // The colour is compared with its own red, green and blue, so only the alpha is
                // tested: it must be 1.
                EXPECT_EQ(v->data[index].color, Color(v->data[index].color.r, v->data[index].color.g,
                                                      v->data[index].color.b, 1));
                EXPECT_NE(v->data[index].color, Color(0, 0, 0, 1)) << "the colour stays";
            }
            EXPECT_EQ(t->Owner().GetComponent<Shardel::VoxelFragment>()->IsInvoking("DestroyFrag"), job) << "only the job path hides them again";
        }
        // Two voxels per fragment: 144 - 12 = 132 left with the job, 144 - 22 = 122 without.
        EXPECT_EQ(v->GetVoxelCount(), 144 - 2 * static_cast<int>(count));
        // A second hit at the same spot releases fresh fragments: released ones are not chosen again.
        v->ComputeCollision(0.7f, hit, Vector3::up, -1);
        Step(2);
        EXPECT_EQ(v->GetVoxelCount(), 144 - 4 * static_cast<int>(count));
        // Released fragments have no parent and would outlive the object. The list belongs to the
        // object, so it is walked before the object is destroyed.
        for (auto& f : v->fragmentsT) engine::DestroyImmediate(&f->Owner());
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelDestruction, OverlappingRemovalsMeshOnce) {
    WriteVox("cube.vox", {Box(8, 8, 8)});
    int meshes = 0;
    VoxelObject* v = Load("Cube", "cube.vox", Type::PassiveVoxelRemoval, [&](VoxelObject& o) {
        o.delayRecalculation = true;
        o.loadingTime = 1;
    });
    // Added after loading, so the first mesh of the object is not counted.
    v->onModelRuntimeCreated.Add([&] { ++meshes; });
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(0, 0, 7.5f)), Vector3::up, -1);
    // The two hits lie at opposite edges of the cube, so their 21 voxels do not overlap and 42
    // must be gone at the end.
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(7, 7, 7.5f)), Vector3::up, -1);
    EXPECT_EQ(v->destructionCount, 2);
    // Both conditions are needed: the removals have to be over and the re-mesh they share has to
    // have finished.
    ASSERT_TRUE(StepUntil([&] { return v->destructionCount == 0 && !v->recalculationI.IsRunning(); }, 10));
    // Two more frames, in which a second, unwanted re-mesh would still show up in the count.
    Step(2);
    EXPECT_EQ(meshes, 1);
    bool ok = false;
    // The single mesh has to contain the result of both removals, so it is compared with the faces
    // of the final voxels.
    EXPECT_EQ(vs::test::MeshFaces(*v->meshFiler->mesh, ok), vs::test::BruteForceFaces(v->data));
    EXPECT_EQ(v->GetVoxelCount(), 512 - 42);
}

TEST_F(ShardelDestruction, RemeshUsesTheGenerationType) {
    WriteVox("cube.vox", {Box(7, 5, 6)});
    // The three generation types may build the mesh differently, but each must give the same faces
    // as the brute-force pass. The sides of the model differ in length, so mixed-up axes would
    // show.
    for (auto type : {VoxelObject::GenerationType::Normal, VoxelObject::GenerationType::Fast,
                      VoxelObject::GenerationType::Safe}) {
        VoxelObject* v = Load("Cube", "cube.vox", Type::PassiveVoxelRemoval, [&](VoxelObject& o) {
            o.generationType = type;
            o.scheduleParallel = true;
        });
        v->ComputeCollision(0.9f, CellWorld(*v, Vector3(3, 2, 5.5f)), Vector3::up, -1);
        Step();
        bool ok = false;
        EXPECT_EQ(vs::test::MeshFaces(*v->meshFiler->mesh, ok), vs::test::BruteForceFaces(v->data));
        EXPECT_TRUE(ok);
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelDestruction, SoundOfRemovals) {
    struct Played {
        std::string name, auth;
        bool ignoreExisting, pitch;
        float volume;
    };
    std::vector<Played> played;
    auto& hooks = Shardel::ShardelHooks::Get();
    // Has to be in place before Load, because an object loaded without a sound manager loses its
    // collision clips.
    hooks.soundManagerPresent = [] { return true; };
    hooks.playSound = [&](const std::string& n, const std::string& a, bool ie, Vector3, bool pr, float vol) {
        played.push_back({n, a, ie, pr, vol});
    };
    WriteVox("cube.vox", {Box(6, 6, 6)});
    VoxelObject* v = Load("Cube", "cube.vox", Type::PassiveVoxelRemoval);
    const Vector3 hit = CellWorld(*v, Vector3(3, 3, 5.6f));
    // Silences one removal only: the next hit, without any further call, plays again.
    v->TurnOffTheSoundOfDestruct();
    v->ComputeCollision(0.7f, hit, Vector3::up, -1);
    EXPECT_TRUE(played.empty());
    v->ComputeCollision(0.7f, hit, Vector3::up, -1);
    v->ComputeCollision(150, hit, Vector3::up, -1);
    v->ComputeCollision(300, hit, Vector3::up, -1);
    // Three sounds for four removals. The volume is the strength divided by 100, held between 0.1
    // and 2: 0.7 gives 0.1, 150 gives 1.5, and 300 would give 3 but is cut to 2.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Destruction1");
    EXPECT_EQ(played[0].auth, "Game");
    EXPECT_TRUE(played[0].ignoreExisting);
    EXPECT_TRUE(played[0].pitch);
    EXPECT_FLOAT_EQ(played[0].volume, 0.1f) << "0.7 / 100, raised to the least volume";
    EXPECT_FLOAT_EQ(played[1].volume, 1.5f);
    EXPECT_FLOAT_EQ(played[2].volume, 2.0f);

    // Without a sound manager the clips are dropped at load.
    hooks.soundManagerPresent = [] { return false; };
    engine::Log::Capture log;
    VoxelObject* silent = Load("Silent", "cube.vox", Type::PassiveVoxelRemoval);
    EXPECT_TRUE(log.Contains("You are using collision clips, but there is no Sound Manager in the scene!"));
    EXPECT_TRUE(silent->destructionSS->collisionClip.empty());
}

TEST_F(ShardelDestruction, HitTestAndDestructibleGate) {
    WriteVox("cube.vox", {Box(4, 4, 4)});
    VoxelObject* v = Load("Cube", "cube.vox", Type::PassiveVoxelRemoval, [](VoxelObject& o) { o.destructible = false; });
    const Vector3 hit = CellWorld(*v, Vector3(2, 2, 3.6f));
    // Opened after loading, so the exact comparison below sees just the lines of the three hit
    // tests.
    engine::Log::Capture log;
    // VoxelInArea only looks: it ignores the destructible flag and removes nothing, as the count
    // of 64 further down confirms.
    EXPECT_TRUE(v->VoxelInArea(0.7f, hit, Vector3::up, -1));
    EXPECT_FALSE(v->VoxelInArea(0.03f, hit, Vector3::up, -1)) << "floor(0.9) voxels to remove";
    // x = 30 is 27 away from the last cell at x = 3, beyond the default reach of 10.
    EXPECT_FALSE(v->VoxelInArea(0.7f, CellWorld(*v, Vector3(30, 2, 3.6f)), Vector3::up, -1));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"voxels found!", "0 voxels found!", "0 voxels found!"}));
    v->AddDestruction(0.7f, hit, Vector3::up);
    EXPECT_EQ(v->GetVoxelCount(), 64) << "not destructible: AddDestruction does nothing";
    // The collision entry point respects the flag as well.
    v->OnVoxelCollision(1, hit, Vector3::up, 1);
    EXPECT_EQ(v->GetVoxelCount(), 64);
    v->ComputeCollision(0.7f, hit, Vector3::up, -1);
    EXPECT_EQ(v->GetVoxelCount(), 64 - 21) << "ComputeCollision does not look at it";
}

TEST_F(ShardelDestruction, DestructionPercentage) {
    WriteVox("plate.vox", {Box(10, 10, 1)});
    for (bool percentage : {true, false}) {
        int plain = 0, share = 0;
        // -1 can never be a real share, so it would show that the handler was not called.
        float reported = -1;
        VoxelObject* v = Load("Plate", "plate.vox", Type::PassiveVoxelRemoval, [&](VoxelObject& o) {
            o.destroyDestructionPercentage = percentage;
            o.onDestruction.Add([&](Vector3, float) { ++plain; });
            o.onDestructionPercentage.Add([&](Vector3, float, float p) {
                ++share;
                reported = p;
            });
        });
        // 25.5 / 30 * 30 is 25.5, rounded down to 25. The extra half keeps a float rounding error
        // from turning 25 into 24.
        v->ComputeCollision(25.5f / 30, CellWorld(*v, Vector3(0, 0, 0.6f)), Vector3::up, 100);
        EXPECT_EQ(v->GetVoxelCount(), 75);
        if (percentage) {
            EXPECT_EQ(v->initialVoxelCount, 100);
            EXPECT_EQ(plain, 0);
            EXPECT_EQ(share, 1);
            // The share is measured against the voxel count at load: 25 of 100. With the
            // percentage switched on, this event replaces the plain one; they are not sent
            // together.
            EXPECT_FLOAT_EQ(reported, 0.25f);
            EXPECT_FLOAT_EQ(v->destructionPercentage, 0.25f);
        } else {
            EXPECT_EQ(plain, 1);
            EXPECT_EQ(share, 0);
        }
        engine::DestroyImmediate(&v->Owner());
    }
}

// Owners by tag: each hears a fragmenting removal once, from its own place in the hierarchy only.
TEST_F(ShardelDestruction, OwnersByTagAndLevel) {
    using Kind = Shardel::VoxelOwnerKind;
    // An owner whose kind can be set, so one class can take the part of every kind. It counts the
    // calls and keeps the number of active voxels passed with the latest one.
    struct Recorder : engine::Behaviour<Recorder>, Shardel::IVoxelOwner {
        Kind kind = Kind::BoatScript;
        int calls = 0;
        int active = -1;
        void NumberOfActiveBlocksChanged(Shardel::VoxelData d) override {
            ++calls;
            // Starts again at 0 on every call; the -1 from before remains only if no call ever
            // came.
            active = 0;
            for (auto& v : *d.Blocks) active += v.active;
        }
        Kind OwnerKind() const override { return kind; }
    };
    struct Case {
        const char* tag;
        Kind kind;
        int level;  // 0: the object, 1: its parent, 2: its grandparent
    };
    // For each tag, the one kind of owner that is told and the one level of the hierarchy where it
    // is looked for.
    const Case owners[] = {{"block", Kind::BuildBlockscript, 2},
                           {"BigMob", Kind::BubbaPartOfBodyScript, 0},
                           {"voxelVehicle", Kind::BoatScript, 1},
                           {"car_block", Kind::CarBlockScript, 2}};
    WriteVox("cube.vox", {Box(5, 5, 5)});
    // Every tag meets every kind at every level with both removal types: 4 * 4 * 3 * 2 = 96 runs,
    // of which only four expect a call. The rest show that a wrong kind, a wrong level or a
    // passive removal stays silent.
    for (const Case& c : owners)
        for (const Case& placed : owners)
            for (int level = 0; level < 3; ++level)
                for (Type type : {Type::FragmentationRemoval, Type::PassiveVoxelRemoval}) {
                    SCOPED_TRACE(std::string(c.tag) + " owner " + std::to_string(static_cast<int>(placed.kind)) +
                                 " at level " + std::to_string(level));
                    engine::SceneObject* grand = engine::SceneObject::Create("Grand");
                    engine::SceneObject* parent = engine::SceneObject::Create("Parent", &grand->transform);
                    // Spawn is used directly because Load would step a frame before the recorder
                    // is attached, and because the object needs a parent.
                    VoxelObject* v = Spawn("Obj", "cube.vox", [&](VoxelObject& o) {
                        o.destructible = true;
                        o.destructionType = type;
                        o.delayRecalculation = false;
                    }, &parent->transform);
                    engine::SceneObject* at[3] = {&v->Owner(), parent, grand};
                    auto* recorder = at[level]->AddComponent<Recorder>();
                    recorder->kind = placed.kind;
                    Step();
                    v->Owner().tag = c.tag;
                    // Calls that came in while the object loaded are taken off, so only the
                    // removal counts.
                    const int atLoad = recorder->calls;
                    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(2, 2, 4.6f)), Vector3::up, -1);
                    const bool expected = placed.kind == c.kind && level == c.level && type == Type::FragmentationRemoval;
                    EXPECT_EQ(recorder->calls - atLoad, expected ? 1 : 0);
                    if (expected) {
                        // The owner is told after the voxels are gone, so its number equals what
                        // is left.
                        EXPECT_EQ(recorder->active, v->GetVoxelCount());
                    }
                    engine::DestroyImmediate(grand);
                }
}

// Fragments of a turned object keep the place and turn they had in it.
TEST_F(ShardelDestruction, FragmentsOfATurnedObjectKeepItsTurn) {
    WriteVox("cube.vox", {Box(6, 6, 6)});
    VoxelObject* v = Load("Wall", "cube.vox", Type::FragmentationRemoval, [](VoxelObject& o) { o.objectScale = 2; });
    // Turned and moved after loading but before the hit. CellWorld is asked afterwards, so the hit
    // follows the new pose.
    v->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 30));
    v->GetTransform().SetPosition(Vector3(3, 4, 5));
    // Kept to find out later which cells the removal took.
    const Shardel::VoxelData before = v->data.DeepCopy();
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(3, 3, 5.6f)), Vector3::up, -1);
    const auto fragments = Named("Wall Fragment");
    ASSERT_FALSE(fragments.empty());
    // Started inside out, so the first removed cell sets both corners of the box.
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < before.Length(); ++i)
        if (before[i].active && !v->data[i].active) {
            lo = Vector3::Min(lo, Vector3(before.Cell(i)));
            hi = Vector3::Max(hi, Vector3(before.Cell(i)));
        }
    for (engine::SceneObject* f : fragments) {
        engine::Transform& mesh = f->transform.GetChild(0)->Owner().transform;
        EXPECT_EQ(mesh.Rotation(), v->MeshSpace().Rotation());
        // Every vertex of the fragment lies on the removed cells, seen in the source's voxel space.
        const auto* holder = mesh.Owner().GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(holder && holder->mesh);
        for (const Vector3& p : holder->mesh->Vertices()) {
            // From the fragment's own space to the world and back into the voxel space of the
            // source. A fragment with a wrong place, turn or scale would end up off the removed
            // cells.
            const Vector3 q = v->MeshSpace().InverseTransformPoint(mesh.TransformPoint(p));
            for (int a = 0; a < 3; ++a) {
                // A cell reaches half a unit to each side of its centre; the extra 0.001 allows
                // for rounding.
                EXPECT_GE(q[a], lo[a] - 0.501f);
                EXPECT_LE(q[a], hi[a] + 0.501f);
                // Corners of cells lie at halves, such as 4.5 and 5.5 for cell 5, so taking off
                // 0.5 must leave a whole number.
                EXPECT_NEAR(q[a] - 0.5f, std::round(q[a] - 0.5f), 1e-3f) << "on the cell grid";
            }
        }
    }
}

// A collapse that applies while a pre-computed removal waits for its fragment selection stops only the recorded
// re-mesh: the removal still gets its selection, ends, and lowers the count of running removals.
TEST_F(ShardelDestruction, StoppingARemeshLeavesOtherJobsAlone) {
    WriteVox("wall.vox", {Box(12, 2, 6)});
    WriteText("wall_0.txt", PairTable(12, 2, 6));
    VoxelObject* v = Load("Wall", "wall.vox", Type::PreCalculatedFragments, [](VoxelObject& o) {
        o.delayRecalculation = true;
        o.loadingTime = 1;
    });
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(6, 0, 2.9f)), Vector3::up, -1);
    ASSERT_TRUE(v->fragmentBuilder) << "the selection waits a frame";
    // Started by hand and recorded, so that there is a re-mesh to stop while the removal still
    // waits for its selection.
    v->recalculationI = v->StartCoroutine(v->CreateVoxelMesh(v->meshFiler, false));
    v->QuitRecalculation();
    Step(3);
    EXPECT_EQ(v->destructionCount, 0);
    EXPECT_FALSE(v->fragmentBuilder);
    // 0.7 asks for 21 voxels, and floor(21 / 3.5) is six pairs, or 12 voxels.
    EXPECT_EQ(v->GetVoxelCount(), 144 - 12) << "six pairs released";
}

// A removal waiting for the recorded re-mesh goes on when that re-mesh is stopped instead of ending.
TEST_F(ShardelDestruction, RemovalWaitingForAStoppedRemeshGoesOn) {
    WriteVox("cube.vox", {Box(6, 6, 6)});
    VoxelObject* v = Load("Cube", "cube.vox", Type::PassiveVoxelRemoval);
    // A recorded re-mesh that never ends by itself.
    v->recalculationI = v->StartCoroutine([]() -> engine::Routine {
        for (;;) co_await engine::NextFrame();
    }());
    // Kept separately, since the removal records its own re-mesh in the same field later on.
    const engine::RoutineHandle stalled = v->recalculationI;
    // Switched on only now, so loading was not delayed but the removal has to wait for the
    // recorded re-mesh.
    v->delayRecalculation = true;
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(3, 3, 5.6f)), Vector3::up, -1);
    Step(2);
    EXPECT_EQ(v->destructionCount, 1) << "waiting for the recorded re-mesh";
    // Stopped through its handle, so the waiting removal has to notice by itself that the re-mesh
    // will not come to an end.
    v->StopCoroutine(stalled);
    Step(2);
    EXPECT_EQ(v->destructionCount, 0);
    // The removal has recorded a re-mesh of its own, and the faces checked below come from it.
    EXPECT_NE(v->recalculationI, stalled);
    bool ok = false;
    EXPECT_EQ(vs::test::MeshFaces(*v->meshFiler->mesh, ok), vs::test::BruteForceFaces(v->data));
}

TEST_F(ShardelDestruction, FragmentLimitOfTheRegister) {
    WriteVox("cube.vox", {Box(10, 10, 10)});
    auto* reg = engine::SceneObject::Create("Register")->AddComponent<Shardel::FragmentsAmountController>();
    // Well below the number of fragments this removal makes without a limit, so the cap is sure to
    // be met.
    reg->max_number_of_fragments = 2;
    for (const char* tag : {"building", "block"}) {
        SCOPED_TRACE(tag);
        // The register outlives the cases, so entries left from the tag before would use up the
        // limit.
        reg->fragments.clear();
        VoxelObject* v = Load("Wall", "cube.vox", Type::FragmentationRemoval);
        v->Owner().tag = tag;
        v->ComputeCollision(0.7f, CellWorld(*v, Vector3(5, 5, 9.6f)), Vector3::up, -1);
        const auto made = Named("Wall Fragment");
        if (std::string(tag) == "block")
            EXPECT_GT(made.size(), 2u) << "placed blocks are not capped";
        else
            EXPECT_EQ(made.size(), 2u);
        // Every fragment made is entered in the register, including those of blocks, to which the
        // cap does not apply.
        EXPECT_EQ(reg->fragments.size(), made.size());
        // The cap limits the fragment objects, not the damage: more than 11 voxels must be gone
        // for both tags.
        EXPECT_LT(v->GetVoxelCount(), 1000 - 11) << "the voxels go either way";
        for (engine::SceneObject* f : made) engine::DestroyImmediate(f);
        engine::DestroyImmediate(&v->Owner());
    }
}

}  // namespace
