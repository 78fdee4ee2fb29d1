// The voxel object's lifecycle: first builds, the validity table, voxel size, tear-down by emptyAction and
// tear-down while jobs run.
#include <gtest/gtest.h>

#include "QuarrixObjectFixture.h"
#include "engine/core/Log.h"
#include "voxel/quarrix/VoxCubeDataProvider.h"

namespace vs::test {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using Quarrix::DynamicVoxelObj;
using Quarrix::MeshSettingsObj;
using Quarrix::NativeMemory;

// No grid is assigned by hand: the provider supplies it during the first Step. Its 27000 voxels
// are a cube of 30 a side, whose centre lies 14.5 cells from the first cell's centre on each axis,
// hence the offset of the mesh child.
TEST_F(QuarrixObjectTest, CubeProviderBuildsTwiceAndIsValidAfterItsFirstFrame) {
    DynamicVoxelObj* obj = MakeObject();
    auto* provider = obj->Owner().AddComponent<Quarrix::VoxCubeDataProvider>();
    int meshes = 0;
    obj->onMeshGenerated.Add([&](std::shared_ptr<engine::Mesh> m) {
        EXPECT_TRUE(m);
        ++meshes;
    });
    // The callback is added before the first frame, so the first build is counted too.
    Step();
    EXPECT_TRUE(obj->isValidObject);
    EXPECT_EQ(provider->targetObj.Get(), obj);
    ASSERT_TRUE(obj->voxelData);
    EXPECT_EQ(obj->voxelData->GetActiveVoxelCount(), 27000);
    EXPECT_EQ(obj->voxelData->PaletteLength(), 1);
    EXPECT_EQ((*obj->voxelData->palette)[0], engine::Color(0.5f, 0.5f, 0.5f, 1));
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj); }));
    EXPECT_EQ(meshes, 2) << "the request set by AssignVoxelData rebuilds once after the first build";
    ASSERT_TRUE(Shown(*obj));
    // A solid box of one colour merges into one quad per side: 6 * 4 = 24 vertices. Later tests
    // rely on the same number for other solid grids.
    EXPECT_EQ(Shown(*obj)->VertexCount(), 24);
    // The default pivot puts the bounds' centre at the object's origin.
    EXPECT_EQ(obj->targetFilter->GetTransform().LocalPosition(), Vector3(-14.5f, -14.5f, -14.5f));
}

// Each case breaks one requirement of an otherwise complete object before it gets its first grid.
// The assignment then logs the message, and the object stays invalid and refuses destruction
// requests.
TEST_F(QuarrixObjectTest, ValidityTableWritesItsMessageAndLeavesTheObjectInvalid) {
    struct Case {
        const char* message;
        std::function<void(DynamicVoxelObj&)> breakIt;
    };
    const Case cases[] = {
        {"Object scale can not be zero!", [](DynamicVoxelObj& o) { o.objectScale = 0; }},
        {"Target filter is null!", [](DynamicVoxelObj& o) { o.targetFilter = {}; }},
        {"Mesh settings not assigned!", [](DynamicVoxelObj& o) { o.meshSettings = nullptr; }},
        {"If setPivot is enabled the targetFilter needs to be on a child of the object!",
         [](DynamicVoxelObj& o) { o.targetFilter = o.Owner().AddComponent<engine::MeshFilter>(); }},
        {"No isolation settings assigned!", [](DynamicVoxelObj& o) { o.isoSettings = nullptr; }},
        {"No dynamic Voxel object settings assigned!", [](DynamicVoxelObj& o) { o.dynamicSettings = nullptr; }},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps one broken setting from showing up in the next.
        DynamicVoxelObj* obj = MakeObject();
        c.breakIt(*obj);
        engine::Log::Capture log;
        obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_FALSE(obj->isValidObject) << c.message;
        EXPECT_FALSE(obj->AddDestruction_Sphere(Vector3::zero, 2)) << c.message;
    }
}

// In Units mode the scale is the length of the grid's diagonal. For 3 x 4 x 12 that is sqrt(9 + 16
// + 144) = 13 cells, so one voxel measures 10 / 13.
TEST_F(QuarrixObjectTest, UnitsScaleSpreadsTheDiagonal) {
    DynamicVoxelObj* obj = MakeObject();
    obj->scaleType = DynamicVoxelObj::ScaleType::Units;
    obj->objectScale = 10;
    obj->AssignVoxelData(SolidGrid({3, 4, 12}), false);
    EXPECT_FLOAT_EQ(obj->GetSingleVoxelSize(), 10.0f / 13.0f);
}

TEST_F(QuarrixObjectTest, GridAssignedDuringABuildIsTakenWhenTheBuildEnds) {
    DynamicVoxelObj* obj = MakeObject();
    obj->AssignVoxelData(SolidGrid({4, 4, 4}), false);
    ASSERT_TRUE(obj->MeshBuildRunning());
    // A weak pointer watches the first palette without keeping it alive; a shared one would make
    // the release check at the end fail.
    std::weak_ptr<Quarrix::Data::Palette> firstPalette = obj->voxelData->palette;
    obj->AssignVoxelData(SolidGrid({2, 1, 1}), false);
    EXPECT_EQ(obj->voxelData->length, Vector3Int(4, 4, 4)) << "the running build keeps its grid";
    // Settled looks only at the job flags and does not tell which grid is in use, so the length is
    // part of the condition.
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && obj->voxelData->length == Vector3Int(2, 1, 1); }));
    EXPECT_EQ(Shown(*obj)->GetBounds().Size(), Vector3(2, 1, 1));
    EXPECT_TRUE(firstPalette.expired()) << "the first grid was released";
}

TEST_F(QuarrixObjectTest, RemovingTheLastVoxelTearsDownByEmptyAction) {
    for (auto action : {MeshSettingsObj::EmptyAction::None, MeshSettingsObj::EmptyAction::Deactive,
                        MeshSettingsObj::EmptyAction::Destroy}) {
        // The object holds this same settings asset by shared pointer, so the change applies to
        // the object made next.
        meshSettings->emptyAction = action;
        DynamicVoxelObj* obj = MakeLive(SolidGrid({1, 1, 1}));
        // These references test false once their object is destroyed, which the Destroy case
        // checks; the raw pointer must not be used after that.
        engine::Ref<engine::SceneObject> root = &obj->Owner();
        engine::Ref<DynamicVoxelObj> ref = obj;
        int destroyed = 0;
        obj->onVoxelDestroy.Add([&] { ++destroyed; });
        ASSERT_TRUE(obj->AddDestruction_Sphere(obj->GetTransform().Position(), 1));
        ASSERT_TRUE(RunUntil([&] { return destroyed > 0; }));
        // One more frame, so that a second notification would show in the count.
        Step();
        EXPECT_EQ(destroyed, 1);
        switch (action) {
            case MeshSettingsObj::EmptyAction::None:
                ASSERT_TRUE(root);
                EXPECT_TRUE(root->ActiveSelf());
                EXPECT_FALSE(ref->isValidObject);
                EXPECT_FALSE(ref->voxelData);
                EXPECT_FALSE(Shown(*ref));
                break;
            case MeshSettingsObj::EmptyAction::Deactive:
                ASSERT_TRUE(root);
                EXPECT_FALSE(root->ActiveSelf());
                break;
            case MeshSettingsObj::EmptyAction::Destroy: EXPECT_FALSE(root); break;
        }
    }
}

TEST_F(QuarrixObjectTest, TearDownDuringAMeshBuildReleasesTheMesherSafely) {
    meshSettings->emptyAction = MeshSettingsObj::EmptyAction::None;
    DynamicVoxelObj* obj = MakeLive(RandomGrid({24, 24, 24}, 0.5f, 3, 4));
    // Counted while the object is at rest with its grid. Ending below this after the tear-down
    // means that buffers held at rest are gone, and not just those of the running build.
    const int64_t before = NativeMemory::LiveAllocations();
    // Setting the flag alone asks for a rebuild of the unchanged grid.
    obj->meshRegenerationRequested = true;
    Step();  // a build starts
    ASSERT_TRUE(obj->MeshBuildRunning());
    obj->DestroyVoxObj();
    EXPECT_FALSE(obj->MeshBuildRunning()) << "the build routine is stopped, not left to resume on a released mesher";
    EXPECT_FALSE(obj->mesher);
    EXPECT_LT(NativeMemory::LiveAllocations(), before);
    // Further frames would resume a build routine that had been left running.
    Step(5);
    EXPECT_FALSE(obj->meshRegenerationActive);
    // The object comes back to life with a new grid.
    obj->AssignVoxelData(SolidGrid({3, 3, 3}), false);
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && Shown(*obj); }));
    EXPECT_EQ(Shown(*obj)->VertexCount(), 24);
}

// Disabling drops the running build and clears its flag. No new grid is assigned afterwards, so
// enabling alone has to bring the mesh about from the grid the object already has.
TEST_F(QuarrixObjectTest, DisablingDuringABuildBuildsAgainOnceEnabled) {
    DynamicVoxelObj* obj = MakeObject();
    obj->AssignVoxelData(SolidGrid({6, 6, 6}), false);
    ASSERT_TRUE(obj->MeshBuildRunning());
    obj->SetEnabled(false);
    EXPECT_FALSE(obj->meshRegenerationActive);
    Step(3);
    obj->SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && Shown(*obj); }));
    EXPECT_EQ(Shown(*obj)->VertexCount(), 24);
}

// A copy takes over plain values such as the scale and shares the settings assets, but has no grid
// or mesher and is invalid until it gets a grid of its own.
TEST_F(QuarrixObjectTest, CopiesStartWithoutGridOrJobs) {
    DynamicVoxelObj* obj = MakeLive(SolidGrid({2, 2, 2}));
    obj->objectScale = 0.25f;
    auto* copy = engine::Instantiate(*obj);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->voxelData);
    EXPECT_FALSE(copy->mesher);
    EXPECT_FALSE(copy->isValidObject);
    EXPECT_FLOAT_EQ(copy->objectScale, 0.25f);
    EXPECT_EQ(copy->meshSettings, obj->meshSettings);
    ASSERT_TRUE(copy->targetFilter);
    EXPECT_NE(copy->targetFilter.Get(), obj->targetFilter.Get()) << "the copy shows its mesh on its own child";
}

TEST_F(QuarrixObjectTest, AssignVoxelDataWithoutAGridIsReported) {
    DynamicVoxelObj* obj = MakeLive(SolidGrid({2, 2, 2}));
    engine::Log::Capture log;
    obj->AssignVoxelData(nullptr, false);
    EXPECT_TRUE(log.Contains("AssignVoxelData without valid voxeldata called!"));
    EXPECT_FALSE(obj->isValidObject);
    Step(3);
}

TEST_F(QuarrixObjectTest, ColourOfThePaletteIsDrawnUniformly) {
    DynamicVoxelObj* obj = MakeLive(MakeGrid({2, 1, 1}, [](int x, int, int) { return Voxel(static_cast<uint8_t>(x), 1); },
                                              {engine::Color::red, engine::Color::blue}));
    int red = 0;
    // With red and blue equally likely, 200 draws give 100 reds on average with a standard
    // deviation of about 7. The limits of 60 and 140 lie more than five deviations away, so chance
    // hardly ever fails the test.
    for (int i = 0; i < 200; ++i) red += obj->GetColorFromVoxelData() == engine::Color::red;
    EXPECT_GT(red, 60);
    EXPECT_LT(red, 140);
}

}  // namespace
}  // namespace vs::test
