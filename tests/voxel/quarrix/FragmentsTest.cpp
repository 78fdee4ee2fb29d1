// Fragment spawning, fragment lifetime and isolation of loose parts on live objects.
#include <gtest/gtest.h>

#include "QuarrixObjectFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "voxel/quarrix/DestroyFragmentAfterTime.h"

namespace vs::test {
namespace {

using engine::SceneObject;
using engine::Vector3;
using engine::Vector3Int;
using Quarrix::DynamicVoxelObj;
using Quarrix::DynSettings;
using Quarrix::IsoSettings;

// Holds two sets of settings: dynSettings, isoSettings and meshSettings steer the object under
// test, while the fragment* ones belong to the pieces it throws off. A test picks its modes, gets
// an object from Live() or builds one by hand, adds event handlers, hits it, and runs the engine
// with RunUntil() until the work has settled. Pieces hang below parent, where Spawned() looks for
// them.
class QuarrixFragments : public QuarrixObjectTest {
protected:
    void SetUp() override {
        // Has to run first, because dynSettings and isoSettings are written to further down.
        QuarrixObjectTest::SetUp();
        // A fixed seed makes whatever the spawning draws from engine::Random repeat from run to
        // run.
        engine::Random::InitState(1234);
        fragmentSettings = std::make_shared<Quarrix::MeshSettingsObj>();
        fragmentSettings->emptyAction = Quarrix::MeshSettingsObj::EmptyAction::Destroy;
        fragmentIso = std::make_shared<IsoSettings>();
        // With None here and Remove below, pieces neither shed loose parts nor spawn pieces of
        // their own, so a test counts only what the main object made.
        fragmentIso->isolationMode = IsoSettings::IsolationMode::None;
        fragmentDyn = std::make_shared<DynSettings>();
        fragmentDyn->destructionMode = DynSettings::DestructionMode::Remove;
        // MakeTemplate() stores the three settings pointers in the template, so they must exist by
        // now; called earlier it would store null ones.
        chunkTemplate = MakeTemplate("Fragment");
        // One template serves both hits and loose parts, so both kinds of piece start with the
        // same settings.
        dynSettings->fragmentTemplate = chunkTemplate;
        isoSettings->isolationFragmentTemplate = chunkTemplate;
        cubeTemplate = engine::SceneManager::TemplateScene().CreateObject("Voxel");
        dynSettings->voxelTemplate = cubeTemplate;
        parent = SceneObject::Create("Fragments");
    }

    // Builds a piece as a root that carries the DynamicVoxelObj and a child that carries the mesh
    // filter, both in the template scene. The settings are shared with the fixture, so changing
    // fragmentSettings, fragmentIso or fragmentDyn later also changes what the template refers to.
    SceneObject* MakeTemplate(const char* name) {
        SceneObject* t = engine::SceneManager::TemplateScene().CreateObject(name);
        SceneObject* child = engine::SceneManager::TemplateScene().CreateObject("Voxel Mesh");
        child->transform.SetParent(&t->transform, false);
        auto* obj = t->AddComponent<DynamicVoxelObj>();
        obj->setPivot = false;
        obj->targetFilter = child->AddComponent<engine::MeshFilter>();
        obj->meshSettings = fragmentSettings;
        obj->isoSettings = fragmentIso;
        obj->dynamicSettings = fragmentDyn;
        return t;
    }

    // Returns an object after waiting for its first processing, so handlers added afterwards see
    // what later destruction causes. Tests that need the events of the start itself, or a collider
    // in place before the grid arrives, call MakeObject() and AssignVoxelData() themselves.
    DynamicVoxelObj* Live(std::unique_ptr<VoxelData> grid, const char* tag = "Untagged") {
        DynamicVoxelObj* obj = MakeObject();
        obj->setPivot = false;
        // Tag, parent and count flag are set before the grid is assigned, so they already hold
        // during the first pass.
        obj->Owner().tag = tag;
        obj->fragmentParent = parent;
        obj->calculateVoxelCount = true;
        obj->AssignVoxelData(std::move(grid), false);
        RunUntil([&] { return Settled(*obj); });
        return obj;
    }

    // Looks at the direct children of parent and skips those without a DynamicVoxelObj, such as
    // copies of the bare cube template.
    std::vector<DynamicVoxelObj*> Spawned() const {
        std::vector<DynamicVoxelObj*> out;
        for (engine::Transform* t : parent->transform.Children())
            if (auto* o = t->Owner().GetComponent<DynamicVoxelObj>()) out.push_back(o);
        return out;
    }

    std::shared_ptr<Quarrix::MeshSettingsObj> fragmentSettings;
    std::shared_ptr<IsoSettings> fragmentIso;
    std::shared_ptr<DynSettings> fragmentDyn;
    SceneObject* chunkTemplate = nullptr;
    SceneObject* cubeTemplate = nullptr;
    SceneObject* parent = nullptr;
};

// The cube around (5, 5, 5) with half edge 1 takes cells 4 to 6 on each axis, so 3 x 3 x 3 = 27
// voxels move from the building into one piece.
TEST_F(QuarrixFragments, SingleModeSpawnsOneFragmentWhereTheVoxelsWere) {
    dynSettings->destructionMode = DynSettings::DestructionMode::SingleFragment;
    DynamicVoxelObj* obj = Live(SolidGrid({10, 10, 10}));
    obj->objectScale = 1;
    std::vector<SceneObject*> spawned;
    obj->onFragmentSpawned.Add([&](SceneObject* f) { spawned.push_back(f); });
    ASSERT_TRUE(obj->AddDestruction_Cube({5, 5, 5}, 1));
    // Waiting for the piece alone is not enough: the building's own count is read below, so its
    // update must be over too.
    ASSERT_TRUE(RunUntil([&] { return !spawned.empty() && Settled(*obj); }));
    ASSERT_EQ(spawned.size(), 1u);
    auto* fragment = spawned[0]->GetComponent<DynamicVoxelObj>();
    ASSERT_TRUE(fragment);
    EXPECT_TRUE(spawned[0]->GetComponent<Quarrix::DestroyFragmentAfterTime>());
    EXPECT_EQ(&spawned[0]->transform.Parent()->Owner(), parent);
    ASSERT_TRUE(fragment->voxelData);
    EXPECT_EQ(fragment->voxelData->length, Vector3Int(3, 3, 3));
    EXPECT_EQ(fragment->voxelData->GetActiveVoxelCount(), 27);
    // The piece's grid counts from zero again, so its place in the building survives only in its
    // position: 5 - 1 = 4 per axis, equal to the cell index at objectScale 1.
    EXPECT_EQ(spawned[0]->transform.Position(), Vector3(4, 4, 4)) << "placed at its minimum cell";
    EXPECT_EQ(obj->ActiveVoxelCount(), 1000 - 27);
    EXPECT_FLOAT_EQ(fragment->objectScale, obj->GetSingleVoxelSize());
}

TEST_F(QuarrixFragments, FragmentIgnoresTheOldColliderOnlyUntilTheNewShapeIsHandedOver) {
    // Both the direct hand-over and the background bake: the fragment spawns in cells the building's collider still
    // covers while its re-mesh or bake is on the way.
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background bake" : "direct hand-over");
        meshSettings->useThreadedCollisionBaking = background;
        dynSettings->destructionMode = DynSettings::DestructionMode::SingleFragment;
        // The template outlives one pass of the loop: the first pass adds the collider, the second
        // finds it and skips the block.
        auto* mc = chunkTemplate->GetComponentInChildren<engine::MeshCollider>(true);
        if (!mc) {
            engine::SceneObject& child = chunkTemplate->transform.Children()[0]->Owner();
            mc = child.AddComponent<engine::MeshCollider>();
            mc->SetConvex(true);
            chunkTemplate->GetComponent<DynamicVoxelObj>()->targetCollider = mc;
        }
        // Built by hand because Live() would assign the grid before the collider could be
        // attached.
        DynamicVoxelObj* obj = MakeObject();
        auto* own = obj->targetFilter->Owner().AddComponent<engine::MeshCollider>();
        obj->targetCollider = own;
        obj->setPivot = false;
        obj->fragmentParent = parent;
        obj->AssignVoxelData(SolidGrid({10, 10, 10}), false);
        // Both bake flags are checked besides Settled(), so no collider work from the start is
        // left that could make pendingAtSpawn true without the hit.
        ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && !obj->colliderBakeActive && !obj->colliderBakeRequested; }));
        engine::MeshCollider* piece = nullptr;
        bool pendingAtSpawn = false, ignoredAtSpawn = false;
        // The flags and the ignore state must be sampled inside the handler; when the later
        // RunUntil() returns, the hand-over is done and both have changed.
        obj->onFragmentSpawned.Add([&](SceneObject* f) {
            piece = f->GetComponentInChildren<engine::MeshCollider>(true);
            pendingAtSpawn = obj->meshRegenerationRequested || obj->meshRegenerationActive ||
                             obj->colliderBakeRequested || obj->colliderBakeActive;
            ignoredAtSpawn = piece && engine::Physics::GetIgnoreCollision(*own, *piece);
        });
        ASSERT_TRUE(obj->AddDestruction_Cube({5, 5, 5}, 1));
        ASSERT_TRUE(RunUntil([&] { return piece && Settled(*obj) && !obj->colliderBakeActive && !obj->colliderBakeRequested; }));
        EXPECT_TRUE(pendingAtSpawn) << "the fragment came before the building's new shape";
        EXPECT_TRUE(ignoredAtSpawn);
        // The pair has to collide again as soon as the building's collider carries the new mesh,
        // which the comparison with cMesh confirms.
        EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*own, *piece)) << "released at the hand-over";
        EXPECT_EQ(own->SharedMesh(), obj->cMesh);
    }
}

TEST_F(QuarrixFragments, BlockObjectsReportEveryChunkWithTheSameCounts) {
    dynSettings->destructionMode = DynSettings::DestructionMode::SphereBasedFragments;
    dynSettings->defaultSphereSettings = {1, 2, 0.5f};  // small chunks: several per hit
    // Both tags spawn chunks in the same way and differ in the reports: "block" calls the handler
    // for each chunk, "car_block" does not call it at all.
    for (const char* tag : {"block", "car_block"}) {
        DynamicVoxelObj* obj = Live(SolidGrid({12, 12, 12}), tag);
        std::vector<std::pair<int, int>> reports;
        int chunks = 0;
        obj->onVoxsRemovedReturnCurActiveVoxs.Add([&](int current, int start) { reports.emplace_back(current, start); });
        obj->onFragmentSpawned.Add([&](SceneObject*) { ++chunks; });
        // A sphere of radius 2 around a cell holds 1 + 6 + 12 + 8 + 6 = 33 cells, counted by
        // squared distance 0 to 4.
        ASSERT_TRUE(obj->AddDestruction_Sphere({6, 6, 6}, 2));
        ASSERT_TRUE(RunUntil([&] { return chunks > 0 && Settled(*obj); }));
        EXPECT_GT(chunks, 2);
        if (std::string(tag) == "block") {
            ASSERT_EQ(static_cast<int>(reports.size()), chunks);
            // Each report carries the count after the whole hit, not a running one: 1728 - 33 =
            // 1695 of 1728 every time.
            for (auto& r : reports) EXPECT_EQ(r, std::make_pair(12 * 12 * 12 - 33, 12 * 12 * 12));
        } else {
            EXPECT_TRUE(reports.empty());
        }
    }
}

TEST_F(QuarrixFragments, VoxelModeSpawnsScaledOneVoxelObjects) {
    dynSettings->destructionMode = DynSettings::DestructionMode::VoxelFragment;
    dynSettings->defaultVoxelSettings.cover = 0.5f;
    DynamicVoxelObj* obj = Live(SolidGrid({6, 6, 6}));
    // Changed after Live() but before the hit, which uses it twice: to turn the hit position into
    // cells (1.5 / 0.5 = 3) and as the scale of the spawned cubes. The radius is already in cells.
    obj->objectScale = 0.5f;
    std::vector<SceneObject*> spawned;
    obj->onFragmentSpawned.Add([&](SceneObject* f) { spawned.push_back(f); });
    ASSERT_TRUE(obj->AddDestruction_Sphere({1.5f, 1.5f, 1.5f}, 1));  // in cells (3, 3, 3) with radius 1: 7 voxels
    ASSERT_TRUE(RunUntil([&] { return !spawned.empty() && Settled(*obj); }));
    EXPECT_EQ(spawned.size(), 4u) << "half of 7 rounds to 4";
    for (SceneObject* s : spawned) {
        EXPECT_EQ(s->transform.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
        EXPECT_FALSE(s->GetComponent<Quarrix::DestroyFragmentAfterTime>());
    }
}

TEST_F(QuarrixFragments, ChunksDisappearBetweenHalfASecondAndTheirTime) {
    dynSettings->destructionMode = DynSettings::DestructionMode::SingleFragment;
    DynamicVoxelObj* obj = Live(SolidGrid({8, 8, 8}));
    // The reference turns false once the object is destroyed, which both loops and the last check
    // on it rely on; a raw pointer would dangle.
    engine::Ref<SceneObject> fragment;
    obj->onFragmentSpawned.Add([&](SceneObject* f) { fragment = f; });
    ASSERT_TRUE(obj->AddDestruction_Sphere({4, 4, 4}, 2));
    // Also waits for isValidObject, so that the piece holds its buffers when the allocations are
    // counted and their release can show in the final comparison.
    ASSERT_TRUE(RunUntil([&] { return fragment && fragment->GetComponent<DynamicVoxelObj>()->isValidObject; }));
    // Taken at or after the real spawn, so the piece is at least as old as the time measured from
    // here.
    const double spawnedAt = engine::Time::GameTime();
    const auto before = Quarrix::NativeMemory::LiveAllocations();
    while (fragment && engine::Time::GameTime() - spawnedAt < 0.45) Step();
    EXPECT_TRUE(fragment) << "not before 0.5 s";
    while (fragment && engine::Time::GameTime() - spawnedAt < 2.1) Step();
    EXPECT_FALSE(fragment) << "gone by its time, its buffers with it";
    EXPECT_LT(Quarrix::NativeMemory::LiveAllocations(), before);
}

TEST_F(QuarrixFragments, FragmenterEndingAfterTearDownSpawnsNothing) {
    dynSettings->destructionMode = DynSettings::DestructionMode::SingleFragment;
    DynamicVoxelObj* obj = Live(SolidGrid({16, 16, 16}));
    int spawned = 0;
    obj->onFragmentSpawned.Add([&](SceneObject*) { ++spawned; });
    ASSERT_TRUE(obj->AddDestruction_Sphere({8, 8, 8}, 6));
    // Tear-down has to fall into the window in which the fragmenter runs and has not yet
    // delivered; before or after it the test would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return obj->fragmenterActive; }));
    obj->DestroyVoxObj();
    // Gives a late result time to arrive. From here on obj is no longer touched.
    Step(20);
    EXPECT_EQ(spawned, 0);
}

TEST_F(QuarrixFragments, ColumnCutInTheMiddleKeepsItsBaseAndDropsItsTop) {
    isoSettings->isolationMode = IsoSettings::IsolationMode::Fragment;
    // The 3 x 9 x 3 = 81 voxels end in three equal shares of 27: cut away, kept as base, moved
    // into the loose part.
    DynamicVoxelObj* obj = Live(SolidGrid({3, 9, 3}));
    std::vector<SceneObject*> loose;
    obj->onIsolationFragmentCreated.Add([&](SceneObject* f) { loose.push_back(f); });
    // Remove the layer y = 4.
    ASSERT_TRUE(obj->AddDestruction_Cube({1, 4, 1}, 1.2f));
    ASSERT_TRUE(RunUntil([&] { return !loose.empty() && Settled(*obj); }));
    // The cube of half edge 1.2 takes layers 3..5; the base keeps 0..2, the top 6..8 falls.
    EXPECT_EQ(obj->ActiveVoxelCount(), 27);
    for (int y = 0; y < 3; ++y) EXPECT_TRUE(obj->voxelData->voxels[VoxelData::To1D(1, y, 1, obj->voxelData->length)].IsActive());
    ASSERT_EQ(loose.size(), 1u);
    auto* top = loose[0]->GetComponent<DynamicVoxelObj>();
    ASSERT_TRUE(top && top->voxelData);
    EXPECT_EQ(top->voxelData->GetActiveVoxelCount(), 27);
    EXPECT_EQ(loose[0]->transform.Position(), Vector3(0, 6, 0)) << "the part stays where it was";
    EXPECT_FALSE(top->setPivot);
    // Loose parts are meant to stay, unlike the chunks a hit knocks out, which carry the lifetime
    // component.
    EXPECT_FALSE(loose[0]->GetComponent<Quarrix::DestroyFragmentAfterTime>());
}

TEST_F(QuarrixFragments, MinVoxelCountDropsSmallLooseParts) {
    isoSettings->isolationMode = IsoSettings::IsolationMode::Fragment;
    // The limit itself is still too small: 10 voxels are dropped, 11 become an object.
    isoSettings->minVoxelCount = 10;
    // Base layer, then two floating bars above: one of 10 voxels, one of 11; labelled when the object starts.
    DynamicVoxelObj* obj = MakeObject();
    obj->fragmentParent = parent;
    std::vector<SceneObject*> loose;
    // Added before the grid is assigned, since the parts come loose during the start and Live()
    // would return too late to see them.
    obj->onIsolationFragmentCreated.Add([&](SceneObject* f) { loose.push_back(f); });
    obj->AssignVoxelData(MakeGrid({11, 5, 1}, [](int x, int y, int) {
        return (y == 0 || (y == 2 && x < 10) || y == 4) ? Voxel(0, 1) : Voxel::emptyVoxel;
    }), false);
    // A count of 11 is the base alone, so both bars leave the object, even the one that is too
    // small to become a piece.
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && obj->ActiveVoxelCount() == 11; }));
    // A few more steps let a second, unwanted piece appear before the count is checked.
    Step(3);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0]->GetComponent<DynamicVoxelObj>()->voxelData->GetActiveVoxelCount(), 11);
}

TEST_F(QuarrixFragments, IsolationOnStartAndRemoveMode) {
    isoSettings->isolationMode = IsoSettings::IsolationMode::Remove;
    DynamicVoxelObj* obj = MakeObject();
    obj->fragmentParent = parent;
    obj->AssignVoxelData(MakeGrid({4, 4, 4}, [](int, int y, int) { return y != 1 ? Voxel(0, 1) : Voxel::emptyVoxel; }),
                         false);
    // Layers 2 and 3 hang above the gap and go, 32 of 48 voxels; the 16 of layer 0 stay.
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && obj->ActiveVoxelCount() == 16; }));
    EXPECT_TRUE(parent->transform.Children().empty()) << "Remove mode makes no object";
}

TEST_F(QuarrixFragments, NothingOnTheAnchorFaceLeavesNothingAndTearsDown) {
    isoSettings->isolationMode = IsoSettings::IsolationMode::Fragment;
    // The emptied object is only switched off, so its ActiveSelf() can still be read after the
    // tear-down.
    meshSettings->emptyAction = Quarrix::MeshSettingsObj::EmptyAction::Deactive;
    DynamicVoxelObj* obj = MakeObject();
    obj->fragmentParent = parent;
    // Two plates at x = 0 and x = 2, each 1 x 2 x 3 = 6 voxels, with no voxel on y = 0 to hold
    // them.
    obj->AssignVoxelData(MakeGrid({3, 3, 3}, [](int x, int y, int) {
        return (y > 0 && x != 1) ? Voxel(0, 1) : Voxel::emptyVoxel;
    }), false);
    ASSERT_TRUE(RunUntil([&] { return !obj->Owner().ActiveSelf(); }));
    EXPECT_EQ(Spawned().size(), 2u) << "two separate parts, two objects";
}

}  // namespace
}  // namespace vs::test
