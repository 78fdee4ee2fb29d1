// Loading a voxel object: models into grids, sibling objects for extra models, the mesh child, the first mesh,
// the pivot, fully removed objects and objects whose model never loaded.
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/render/MeshRenderer.h"
#include "tests/voxel/shardel/GridFixtures.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/IVoxelOwner.h"
#include "voxel/shardel/MeshChild.h"
#include "voxel/jobs/TempBlock.h"
#include "voxel/shardel/VoxToVoxelData.h"

namespace {

using engine::Color;
using engine::Vector3;
using Shardel::VoxelObject;
using vs::test::Box;
using vs::test::Model;

// Adds nothing to ShardelTest. WriteVox, Spawn, Step and StepUntilMeshed are inherited, and the
// separate type just gives these tests a suite name of their own.
class ShardelLoading : public vs::test::ShardelTest {};

// The first model stays on the spawned object. Each further model gets a sibling under the same
// parent, named after the first object with a number counted from 2, and takes over its placement,
// scale and some of its settings.
TEST_F(ShardelLoading, EveryModelOfAFileBecomesAnObject) {
    WriteVox("three.vox", {Box(2, 2, 2), Box(3, 1, 1), Box(1, 4, 2)});
    engine::SceneObject* parent = engine::SceneObject::Create("Holder");
    parent->transform.SetPosition(Vector3(5, 0, 0));
    VoxelObject* first = Spawn("House", "three.vox", [](VoxelObject& v) {
        v.objectScale = 2;
        v.drag = 0.5f;
        v.collapse = true;
    }, &parent->transform);
    // Set after Spawn but before the first Step, so loading has to read the transform when it
    // runs. With the parent at (5, 0, 0), the siblings are expected at world position (6, 2, 3),
    // like the first object.
    first->GetTransform().SetLocalPosition(Vector3(1, 2, 3));
    Step();
    ASSERT_TRUE(StepUntilMeshed(*first));
    EXPECT_EQ(first->length, engine::Vector3Int(2, 2, 2));
    EXPECT_EQ(first->GetVoxelCount(), 8);
    EXPECT_EQ(first->GetTransform().LocalScale(), Vector3(2, 2, 2));

    // The two numberings differ by one: object names count from 2, while mesh children carry the
    // zero-based model index, so "House 2" holds "VoxelModel 1".
    const std::pair<const char*, engine::Vector3Int> extras[] = {{"House 2", {3, 1, 1}}, {"House 3", {1, 4, 2}}};
    int index = 1;
    for (auto& [name, size] : extras) {
        SCOPED_TRACE(name);
        engine::SceneObject* object = engine::FindObject(name);
        ASSERT_TRUE(object);
        auto* v = object->GetComponent<VoxelObject>();
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->notBuildOnStart);
        EXPECT_EQ(v->length, size);
        EXPECT_EQ(v->GetVoxelCount(), size.x * size.y * size.z);
        EXPECT_EQ(object->transform.Parent(), &parent->transform);
        EXPECT_EQ(object->transform.Position(), first->GetTransform().Position());
        EXPECT_EQ(object->transform.LossyScale(), Vector3(2, 2, 2));
        ASSERT_TRUE(v->meshFiler);
        EXPECT_EQ(v->meshFiler->Owner().name, "VoxelModel " + std::to_string(index));
        EXPECT_EQ(object->transform.GetChild(0), &v->meshFiler->Owner().transform);
        EXPECT_FLOAT_EQ(v->drag, 0.5f);
        EXPECT_TRUE(v->collapse);
        EXPECT_TRUE(v->createCollider) << "not copied: keeps its default";
        // Siblings refer to the very same destructionGS as the first object, not to an equal copy.
        EXPECT_TRUE(v->destructionGS.SharesWith(first->destructionGS));
        // Waiting for the first object says nothing about its siblings; each has a mesh of its own
        // to wait for.
        EXPECT_TRUE(StepUntilMeshed(*v));
        ++index;
    }
    EXPECT_EQ(first->meshFiler->Owner().name, "VoxelModel 0");
}

TEST_F(ShardelLoading, MeshChildPlacement) {
    WriteVox("box.vox", {Box(2, 3, 4)});
    auto material = engine::Material::Create();
    VoxelObject* v = Spawn("Box", "box.vox", [&](VoxelObject& o) { o.material = material; });
    Step();
    ASSERT_TRUE(v->meshFiler);
    engine::Transform& child = v->meshFiler->Owner().transform;
    auto* renderer = child.Owner().GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    // Compares the material handle itself, so the renderer must use the material given in the
    // setup and not a duplicate of it.
    EXPECT_EQ(renderer->SharedMaterial(), material);
    EXPECT_TRUE(renderer->CastsShadows());
    EXPECT_EQ(child.Parent(), &v->GetTransform());
    EXPECT_EQ(child.LocalPosition(), Vector3(-0.5f, 0.5f, 0.5f));
    EXPECT_EQ(child.LocalRotation(), Shardel::MeshChild::Rotation());
    // The model's third axis (up in the file) points up in the world.
    EXPECT_EQ(child.TransformDirection(Vector3(0, 0, 1)), Vector3(0, 1, 0));
}

// With buildEntire off, buildModel picks a single model by zero-based index, and that model goes
// on the spawned object itself, with no siblings.
TEST_F(ShardelLoading, OneModelOnlyWhenNotBuildingEntire) {
    WriteVox("two.vox", {Box(1, 1, 1), Box(2, 1, 1)});
    VoxelObject* v = Spawn("One", "two.vox", [](VoxelObject& o) {
        o.buildEntire = false;
        o.buildModel = 1;
    });
    Step();
    ASSERT_TRUE(v->meshFiler);
    EXPECT_EQ(v->meshFiler->Owner().name, "VoxelModel 1");
    EXPECT_EQ(v->length, engine::Vector3Int(2, 1, 1));
    // "One 2" is the name a second model would get if the whole file were built.
    EXPECT_FALSE(engine::FindObject("One 2"));

    // The file has models 0 and 1, so index 2 is just past the end. That is not treated as an
    // error: no mesh child is made and nothing is logged.
    engine::Log::Capture log;
    VoxelObject* none = Spawn("None", "two.vox", [](VoxelObject& o) {
        o.buildEntire = false;
        o.buildModel = 2;
    });
    Step();
    EXPECT_FALSE(none->meshFiler);
    EXPECT_EQ(none->GetTransform().ChildCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShardelLoading, MissingFileIsReported) {
    engine::Log::Capture log;
    VoxelObject* v = Spawn("Lost", "nowhere.vox");
    Step();
    // The doubled backslash makes the expected text hold a backslash followed by the letter n, not
    // a line break, so the log message must contain those two characters as well.
    EXPECT_TRUE(log.Contains("File with path nowhere.vox not found! \\n Checked path: nowhere.vox"));
    EXPECT_FALSE(v->meshFiler);
    EXPECT_EQ(v->GetTransform().ChildCount(), 0);
}

TEST_F(ShardelLoading, VoxelColourAndLaterVoxelsWin) {
    struct Case {
        Color in;
        Color out;
    };
    // Channels come in on a 0 to 255 scale, lose their fraction, wrap at 256 and are then divided
    // by 255: 12.9 becomes 12, 300 becomes 44 and 256 becomes 0. Alpha is ignored and ends up as
    // 1, even for an input of 7.
    const Case cases[] = {
        {{255, 0, 128, 7}, {1, 0, 128 / 255.0f, 1}},
        {{12.9f, 300, 256, 255}, {12 / 255.0f, 44 / 255.0f, 0, 1}},
    };
    for (const Case& c : cases) {
        Shardel::Voxel v(c.in, true);
        EXPECT_FLOAT_EQ(v.color.r, c.out.r);
        EXPECT_FLOAT_EQ(v.color.g, c.out.g);
        EXPECT_FLOAT_EQ(v.color.b, c.out.b);
        EXPECT_FLOAT_EQ(v.color.a, 1);
        EXPECT_TRUE(v.active);
    }
    // Positions are cut down to whole cells, so x = 1.9 falls into cell 1 and both entries claim
    // cell (1, 0, 1). The later one overwrites the earlier, which leaves red at 20.
    const std::vector<Shardel::FragmentVoxel> voxels = {{Vector3(1, 0, 1), Vector3::zero, Color(10, 0, 0, 255)},
                                                        {Vector3(1.9f, 0, 1), Vector3::zero, Color(20, 0, 0, 255)}};
    auto grid = Shardel::VoxToVoxelData::GenerateVoxelData(Vector3(2, 1, 2), voxels);
    ASSERT_TRUE(grid);
    EXPECT_FLOAT_EQ((*grid)[grid->Index(1, 0, 1)].color.r, 20 / 255.0f);
    // Cells are ordered x first, then y, then z. In a 2 by 1 by 2 grid, cell (1, 0, 1) has index 1
    // + (0 + 1 * 1) * 2 = 3, the last entry, and cells that no voxel named stay 0.
    EXPECT_EQ(grid->GetVoxels(), (std::vector<int>{0, 0, 0, 1}));

    engine::Log::Capture log;
    // A grid 2 wide has x cells 0 and 1, so x = 2 is out of range. One such voxel makes the call
    // return no grid at all, and the log names the voxel's index in the list and its cell.
    const std::vector<Shardel::FragmentVoxel> outside = {{Vector3(2, 0, 0), Vector3::zero, Color(1, 1, 1, 255)}};
    EXPECT_FALSE(Shardel::VoxToVoxelData::GenerateVoxelData(Vector3(2, 1, 2), outside));
    EXPECT_TRUE(log.ContainsPart("Error sorting Voxel Array! \\n Voxel: 0, Array Position: 2/0/0"));
}

TEST_F(ShardelLoading, ModelVoxelsTakeThePaletteColours) {
    // Each cell stores a palette index, here x + 1, so the left cell takes entry 1 (red) and the
    // right cell entry 2 (blue).
    WriteVox("colours.vox", {Model(2, 1, 1, [](int x, int, int) { return x + 1; })},
             {{1, {255, 0, 0, 255}}, {2, {0, 0, 255, 255}}});
    VoxelObject* v = Spawn("Colours", "colours.vox");
    Step();
    ASSERT_EQ(v->data.Length(), 2);
    EXPECT_EQ(v->data[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(v->data[1].color, Color(0, 0, 1, 1));
    ASSERT_TRUE(StepUntilMeshed(*v));
    // Faces of different colours are not merged: the four long sides give two quads each and the
    // two ends one each, so 10 quads of 4 vertices. In a single colour the bar would need only 6
    // quads, or 24 vertices.
    EXPECT_EQ(v->meshFiler->mesh->VertexCount(), 40) << "two colours: 10 quads";
}

TEST_F(ShardelLoading, FirstMeshAndEvents) {
    WriteVox("box.vox", {Box(3, 3, 3)});
    int created = 0;
    // The handler is added in the setup callback, so it is in place before the Step that loads the
    // model.
    VoxelObject* v = Spawn("Box", "box.vox", [&](VoxelObject& o) {
        o.loadingTime = 3;
        o.generationType = VoxelObject::GenerationType::Normal;
        o.onModelRuntimeCreated.Add([&] { ++created; });
    });
    Step();
    ASSERT_TRUE(StepUntilMeshed(*v, 5));
    EXPECT_EQ(created, 1);
    bool ok = false;
    // The expected faces are worked out straight from the voxel grid, so the check does not rely
    // on the builder that made the mesh.
    EXPECT_EQ(vs::test::MeshFaces(*v->meshFiler->mesh, ok), vs::test::BruteForceFaces(v->data));
    EXPECT_FALSE(v->safeBuilder) << "the builder is released once its mesh is taken";
}

TEST_F(ShardelLoading, VehicleBlockWaitsForItsOwnerToMesh) {
    WriteVox("block.vox", {Box(2, 2, 2)});
    VoxelObject* v = Spawn("Block", "block.vox");
    // The tag is set before the first Step, so it is already there when the object loads. The mesh
    // child is still created, but its mesh stays empty until ChangeColorInASchedule runs.
    v->Owner().tag = "car_block";
    Step(3);
    ASSERT_TRUE(v->meshFiler);
    EXPECT_FALSE(v->meshFiler->mesh);
    v->StartCoroutine(v->ChangeColorInASchedule());
    EXPECT_TRUE(StepUntilMeshed(*v, 3));
}

// Pivot Min puts the model's lowest corner on the object's origin, Center its centre; both only once.
TEST_F(ShardelLoading, PivotPlacedOnce) {
    WriteVox("box.vox", {Box(4, 2, 6)});
    for (auto type : {VoxelObject::PivotType::Min, VoxelObject::PivotType::Center}) {
        VoxelObject* v = Spawn("Pivot", "box.vox", [&](VoxelObject& o) {
            o.pivotType = type;
            o.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
        });
        v->GetTransform().SetPosition(Vector3(10, 20, 30));
        Step();
        ASSERT_TRUE(StepUntilMeshed(*v));
        engine::Transform& child = v->meshFiler->Owner().transform;
        const engine::Bounds b = v->meshFiler->mesh->GetBounds();
        // The bounds are in the mesh's own space. Centre minus extents is their minimum corner,
        // and the child's transform must carry the chosen point exactly onto the object's
        // position.
        const Vector3 point = type == VoxelObject::PivotType::Min ? b.center - b.extents : b.center;
        EXPECT_EQ(child.TransformPoint(point), Vector3(10, 20, 30));
        const Vector3 placed = child.LocalPosition();
        // A later, smaller mesh leaves the pivot where it is.
        v->ComputeCollision(1.0f, child.TransformPoint(Vector3(0, 0, 0)), Vector3::up, -1);
        Step(2);
        // The box starts with 4 * 2 * 6 = 48 voxels. A lower count proves that the hit took some
        // away; without that, an unchanged child position would prove nothing.
        EXPECT_LT(v->GetVoxelCount(), 48);
        EXPECT_EQ(child.LocalPosition(), placed);
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelLoading, FullyRemovedObject) {
    WriteVox("one.vox", {Box(1, 1, 1)});
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        int emptied = 0;
        VoxelObject* v = Spawn("One", "one.vox", [&](VoxelObject& o) {
            o.destructible = true;
            o.destroyWhenFullyDestroyed = destroy;
            o.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
            o.onFullyDestructed.Add([&] { ++emptied; });
        });
        Step();
        ASSERT_TRUE(StepUntilMeshed(*v));
        // The object may be destroyed during the steps below, which would leave the raw pointer
        // dangling. The Ref can still be asked whether its target exists.
        engine::Ref<VoxelObject> ref = v;
        v->AddDestruction(0.7f, v->MeshSpace().TransformPoint(Vector3::zero), Vector3::up);
        Step(3);
        EXPECT_EQ(emptied, 1);
        if (destroy) {
            EXPECT_TRUE(ref.IsNone());
            // The object is gone in this round, so nothing after this point may touch v.
            continue;
        }
        ASSERT_FALSE(ref.IsNone());
        EXPECT_FALSE(v->destructible);
        EXPECT_FALSE(v->meshFiler->mesh);
        int removals = 0;
        // The emptied object is kept but inert: neither a direct destruction nor a voxel collision
        // may raise onDestruction again.
        v->onDestruction.Add([&](Vector3, float) { ++removals; });
        v->AddDestruction(0.7f, Vector3::zero, Vector3::up);
        v->OnVoxelCollision(10, Vector3::zero, Vector3::up, 1);
        Step();
        EXPECT_EQ(removals, 0);
        engine::DestroyImmediate(&v->Owner());
    }
}

// A hit on an object whose model never loaded does nothing: there is no grid to remove from, and the object
// must not be taken for fully removed.
TEST_F(ShardelLoading, ObjectWithoutModelIgnoresHits) {
    engine::Log::Capture log;
    WriteVox("bad.vox", {Box(1, 1, 1)});
    VoxelObject* missing = Spawn("Missing", "missing.vox", [](VoxelObject& o) { o.destructible = true; });
    Step();
    engine::Ref<VoxelObject> ref = missing;
    int events = 0, emptied = 0;
    missing->onDestruction.Add([&](Vector3, float) { ++events; });
    missing->onFullyDestructed.Add([&] { ++emptied; });
    EXPECT_FALSE(missing->VoxelInArea(1, Vector3::zero, Vector3::up, -1));
    missing->ComputeCollision(1, Vector3::zero, Vector3::up, -1);
    missing->AddDestruction(1, Vector3::zero, Vector3::up);
    missing->Update();
    // Extra frames give any deferred removal time to run, so the zero counts below cover late
    // events as well as immediate ones.
    Step(3);
    EXPECT_FALSE(ref.IsNone());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(emptied, 0);
    // With no grid to search, both lookups answer -1, the value for "no voxel", even for index 0.
    EXPECT_EQ(missing->GetNearestVoxel(Vector3::zero, 10), -1);
    EXPECT_EQ(missing->GetRandomNeighboar(0), -1);
    EXPECT_EQ(missing->GetVoxelCount(), 0);
}

// The arena giant's body part tells its owner the grid once after loading.
TEST_F(ShardelLoading, BigMobOwnerHearsTheLoadedGrid) {
    struct Recorder : engine::Behaviour<Recorder>, Shardel::IVoxelOwner {
        int calls = 0;
        int active = 0;
        void NumberOfActiveBlocksChanged(Shardel::VoxelData d) override {
            ++calls;
            // Counted afresh on every call, so active describes the latest grid reported and is
            // not a running total.
            active = 0;
            for (auto& v : *d.Blocks) active += v.active;
        }
        Shardel::VoxelOwnerKind OwnerKind() const override { return Shardel::VoxelOwnerKind::BubbaPartOfBodyScript; }
    };
    WriteVox("part.vox", {Box(2, 2, 1)});
    VoxelObject* v = Spawn("Part", "part.vox");
    v->Owner().tag = "BigMob";
    // The owner is attached before the first Step, so it is present when the grid is loaded and
    // can receive the single report.
    auto* owner = v->Owner().AddComponent<Recorder>();
    Step();
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->active, 4);
}

// The debug lines come only with `debug`; the hit test's line always.
TEST_F(ShardelLoading, LogLinesOnlyWithDebug) {
    WriteVox("tower.vox", {Box(1, 1, 6)});
    // The tower's 6 merged faces give 6 * 4 = 24 vertices, and 6 * 6 = 36 shows that "triangles"
    // counts indices. Taking out cell 2 leaves five voxels, cells 0 to 1 and cells 3 to 5, and the
    // smaller part of 2 is what collapses.
    const std::vector<std::string> debugLines = {
        "Reading Model...", "Drawing Model 0...", "Read Model Dimensions: 1/1/6", "Creating Mesh...",
        "Finished Building Mesh: verts 24, triangles 36, uvs 24, color 24",
        "Collapsing job finished, result/original length: 7, 5", "Removed 2 voxels using collapsing"};
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // A new capture for each round keeps lines logged in one round from being counted in the
        // other.
        engine::Log::Capture log;
        VoxelObject* v = Spawn("Tower", "tower.vox", [&](VoxelObject& o) {
            o.debug = debug;
            o.collapse = true;
            o.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
            o.delayRecalculation = false;
        });
        Step();
        ASSERT_TRUE(StepUntilMeshed(*v));
        v->ComputeCollision(0.7f, v->MeshSpace().TransformPoint(Vector3(0, 0, 2)), Vector3::up, 0);
        // Asked before Settle, while cell 1 is still in the grid; the collapse pass that follows
        // removes it together with cell 0.
        EXPECT_TRUE(v->VoxelInArea(0.7f, v->MeshSpace().TransformPoint(Vector3(0, 0, 1)), Vector3::up, -1));
        ASSERT_TRUE(Settle(*v));
        // Comparing with debug checks both directions: every line must appear when it is on and be
        // absent when it is off.
        for (const std::string& line : debugLines) EXPECT_EQ(log.Contains(line), debug) << line;
        EXPECT_EQ(log.ContainsPart("Destruction entering with strength: 0.7, point: "), debug);
        EXPECT_TRUE(log.Contains("voxels found!"));
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelLoading, ResetableObjectKeepsTheLoadedGrid) {
    WriteVox("box.vox", {Box(3, 3, 3)});
    VoxelObject* v = Spawn("Box", "box.vox", [](VoxelObject& o) {
        o.isResetable = true;
        o.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
        o.delayRecalculation = false;
    });
    Step();
    v->ComputeCollision(0.7f, v->MeshSpace().TransformPoint(Vector3(1, 1, 2)), Vector3::up, -1);
    // Read without a Step in between, so the removal must be finished when ComputeCollision
    // returns. The hit takes 21 of the 27 voxels.
    EXPECT_EQ(v->GetVoxelCount(), 6);
    // The kept copy still has all 27 voxels active, so it must not share its storage with the live
    // grid.
    EXPECT_EQ(v->dataCopy.GetVoxels(), std::vector<int>(27, 1));
}

// Releasing the jobs of a re-mesh that is still polling (the object going away, or emptied) leaves that
// re-mesh without a mesh: it keeps the mesh it had instead of taking the object for fully removed.
TEST_F(ShardelLoading, ReleasedMeshJobKeepsTheMesh) {
    WriteVox("box.vox", {Box(4, 4, 4)});
    int emptied = 0;
    VoxelObject* v = Spawn("Box", "box.vox", [&](VoxelObject& o) {
        // Keeps the first mesh job polling after a single Step, so that there is still a builder
        // to release; the assertion on safeBuilder confirms it.
        o.loadingTime = 5;
        o.onFullyDestructed.Add([&] { ++emptied; });
    });
    Step();
    ASSERT_TRUE(v->safeBuilder) << "the first mesh polls its job";
    engine::Ref<VoxelObject> ref = v;
    v->ForceJobDispose();
    Step(8);
    EXPECT_FALSE(ref.IsNone());
    EXPECT_EQ(emptied, 0);
    // The release came during the very first build, so there was no earlier mesh to keep and the
    // child stays without one.
    EXPECT_FALSE(v->meshFiler->mesh);
    EXPECT_FALSE(v->safeBuilder);
    // Releasing the job must not block later builds: a new mesh coroutine started by hand still
    // ends with a mesh.
    v->recalculationI = v->StartCoroutine(v->CreateVoxelMesh(v->meshFiler, false));
    EXPECT_TRUE(StepUntilMeshed(*v, 10));
}

// Two blocks are equal when colour and normal match. The sign of the normal counts, and a colour
// difference of 0.01 in one channel is enough to tell them apart.
TEST(ShardelTempBlock, EqualityAndText) {
    const Shardel::TempBlock a(Color(0.5f, 0.25f, 0, 1), 1, -1);
    EXPECT_TRUE(a == Shardel::TempBlock(Color(0.5f, 0.25f, 0, 1), 0, -1)) << "active is not compared";
    EXPECT_FALSE(a == Shardel::TempBlock(Color(0.5f, 0.25f, 0, 1), 1, 1));
    EXPECT_FALSE(a == Shardel::TempBlock(Color(0.5f, 0.26f, 0, 1), 1, -1));
    EXPECT_EQ(Shardel::ToString(a), "Color: RGBA(0.500, 0.250, 0.000, 1.000), Active: 1, Normal: -1");
}

}  // namespace
