// Loading grids from VOX files: the axis mapping, the providers' failure table, the model cache and the manager.
#include <gtest/gtest.h>

#include <filesystem>

#include "QuarrixObjectFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/io/VoxWriter.h"
#include "voxel/quarrix/VoxFileDataProvider.h"
#include "voxel/quarrix/VoxelManager.h"
#include "voxel/quarrix/VoxelParser.h"
#include "voxel/jobs/quarrix/CCL_Isolator.h"

namespace vs::test {
namespace {

using engine::Vector3Int;
using engine::VoxFile;
using engine::VoxModel;
using Quarrix::DynamicVoxelObj;
using Quarrix::IsoSettings;
using Quarrix::VoxelManager;
using Quarrix::VoxFileDataProvider;

// Gives each test its own assets folder with one small VOX file of two models, so the expected
// lengths, colours and counts are known exactly.
class QuarrixLoading : public QuarrixObjectTest {
protected:
    void SetUp() override {
        QuarrixObjectTest::SetUp();
        // The assets path is global to the process, so it is saved here and put back in TearDown
        // for the tests that follow.
        oldAssets = engine::Paths::Assets();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("quarrix-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "models");
        engine::Paths::SetAssets(folder.string());
        // models/tower.vox: model 0 a column of 4 along the file's z (up), model 1 two voxels side by side.
        VoxFile file;
        VoxModel column;
        column.sizeX = 1, column.sizeY = 1, column.sizeZ = 4;
        // The lower two voxels use file colour 1 and the upper two colour 2. File colours count
        // from 1, so they become grid indices 0 and 1.
        for (uint8_t z = 0; z < 4; ++z) column.voxels.push_back({0, 0, z, static_cast<uint8_t>(z < 2 ? 1 : 2)});
        VoxModel pair;
        pair.sizeX = 2, pair.sizeY = 1, pair.sizeZ = 1;
        pair.voxels = {{0, 0, 0, 3}, {1, 0, 0, 3}};
        file.models = {column, pair};
        // The alpha of 17 is deliberate: the axis test expects the loaded colour to be opaque all
        // the same.
        file.palette[0] = {255, 128, 0, 17};
        file.palette[1] = {0, 0, 255, 255};
        file.palette[2] = {10, 20, 30, 255};
        ASSERT_TRUE(engine::WriteVoxFile((folder / "models/tower.vox").string(), file));
    }
    void TearDown() override {
        // The path is restored before the folder goes, so it never points at a removed folder.
        engine::Paths::SetAssets(oldAssets);
        std::filesystem::remove_all(folder);
        QuarrixObjectTest::TearDown();
    }

    // Tests that read through the manager must call this before Provided, because the provider
    // looks for it when it starts.
    VoxelManager* MakeManager() { return engine::SceneObject::Create("Voxel Manager")->AddComponent<VoxelManager>(); }

    /// A voxel object with a file provider, started.
    DynamicVoxelObj* Provided(const std::string& path, int index, bool caching = true) {
        DynamicVoxelObj* obj = MakeObject();
        auto* provider = obj->Owner().AddComponent<VoxFileDataProvider>();
        // The fields must be set before the step, since the provider loads its model when it
        // starts.
        provider->modelPath = path;
        provider->modelIndex = index;
        provider->useModelCaching = caching;
        Step();
        return obj;
    }

    std::string oldAssets;
    std::filesystem::path folder;
};

TEST_F(QuarrixLoading, FileAxesMapToAGridWithYUpAndTheBaseAnchored) {
    MakeManager();
    isoSettings->isolationMode = IsoSettings::IsolationMode::Fragment;  // labelled at start, anchored at YNeg
    DynamicVoxelObj* obj = Provided("models/tower", 0);
    ASSERT_TRUE(obj->voxelData);
    EXPECT_EQ(obj->voxelData->length, Vector3Int(1, 4, 1)) << "the file's z (up) is the grid's y";
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj); }));
    EXPECT_EQ(obj->ActiveVoxelCount(), 4) << "a column standing on its base keeps every voxel";
    EXPECT_EQ(obj->voxelData->voxels[0].color, 0);
    EXPECT_EQ(obj->voxelData->voxels[3].color, 1);
    const engine::Color first = (*obj->voxelData->palette)[0];
    // 128 / 255 = 0.50196, so the file's bytes are scaled to the range 0 to 1.
    EXPECT_NEAR(first.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(first.a, 1.0f);
    // Cut the column above its base: the top three fall away, the base stays.
    obj->setPivot = false;
    // Writing to the grid directly bypasses the normal removal, so the isolation has to be
    // requested by hand. Only voxel 0 is still connected to the base at YNeg; the two above the
    // gap count as loose.
    obj->voxelData->voxels[1] = Voxel::emptyVoxel;
    obj->isolatorRequested = true;
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && obj->ActiveVoxelCount() == 1; }));
    EXPECT_TRUE(obj->voxelData->voxels[0].IsActive());
}

TEST_F(QuarrixLoading, FailureTableOfTheProviders) {
    struct Case {
        const char* name;
        std::string path;
        int index;
        bool manager;
        bool caching;
        // The exact log lines in order. An extra or missing message fails the case just as a wrong
        // one does.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty path", "", 0, true, true, {"Model path is empty!"}},
        {"white space path", "  \t", 0, true, true, {"Model path is empty!"}},
        {"negative index, refused before any file", "models/missing", -1, true, true,
         {"Model index can not be smaller than zero!"}},
        {"missing file", "models/missing", 0, true, true,
         {"The file models/missing.vox does not exist!", "AssignVoxelData without valid voxeldata called!"}},
        {"index too high", "models/tower", 2, true, true,
         {"Invalid modelIndex, your index is too high and is not present in the vox file!",
          "AssignVoxelData without valid voxeldata called!"}},
        {"no manager, direct parse", "models/tower", 0, false, false,
         {"There is no Voxel Manager in the scene!", "No Voxel Manager in the scene, the packed files can not be read!"}},
    };
    for (const Case& c : cases) {
        // Starts each case with a fresh engine and scene, so no manager, cached model or object
        // from the case before can change the result.
        engine::Engine::Reset();
        engine::SceneManager::LoadNow("Test", nullptr);
        if (c.manager) MakeManager();
        // Capturing starts after the manager is made, so only the lines of the loading itself are
        // compared.
        engine::Log::Capture log;
        DynamicVoxelObj* obj = Provided(c.path, c.index, c.caching);
        EXPECT_EQ(log.Lines(), c.lines) << c.name;
        EXPECT_FALSE(obj->voxelData) << c.name;
        EXPECT_FALSE(obj->isValidObject) << c.name;
    }
}

TEST_F(QuarrixLoading, EditorRoadReadsTheFileSystem) {
    engine::Log::Capture log;
    // The third argument selects reading straight from the file system, which works without a
    // manager in the scene.
    Quarrix::VoxelParser missing("models/none", 0, true);
    EXPECT_FALSE(missing.ParseToVoxelData());
    EXPECT_TRUE(log.Contains("Invalid Path, file does not exist"));
    Quarrix::VoxelParser found("models/tower", 1, true);
    auto grid = found.ParseToVoxelData();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->length, Vector3Int(2, 1, 1));
}

TEST_F(QuarrixLoading, CacheHandsOutIndependentCopiesWithoutParsingAgain) {
    VoxelManager* manager = MakeManager();
    DynamicVoxelObj* a = Provided("models/tower", 0);
    ASSERT_TRUE(a->voxelData);
    std::filesystem::remove(folder / "models/tower.vox");  // a second parse would fail now
    DynamicVoxelObj* b = Provided("models/tower", 0);
    ASSERT_TRUE(b->voxelData);
    EXPECT_EQ(manager->CachedModelCount(), 1u);
    for (size_t i = 0; i < a->voxelData->voxels.size(); ++i) {
        EXPECT_TRUE(a->voxelData->voxels[i].Equals(b->voxelData->voxels[i]));
        // Normals are not part of what the cache hands out: a new copy starts with them at 0.
        EXPECT_EQ(b->voxelData->voxels[i].normal, 0);
    }
    // Changing one object's grid must affect neither the other object nor the copy handed out
    // later, or damage to one building would appear on all of its kind.
    a->voxelData->voxels[0] = Voxel::emptyVoxel;
    EXPECT_TRUE(b->voxelData->voxels[0].IsActive());
    auto third = manager->LoadAndCacheVoxFile("models/tower", 0);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->voxels[0].IsActive()) << "the cache is never handed out";
    // The palette is held by pointer, so it has to be copied too; otherwise two grids would share
    // their colours.
    EXPECT_NE(third->palette, b->voxelData->palette);
}

TEST_F(QuarrixLoading, SamePathWithAnotherIndexIsAnotherEntry) {
    VoxelManager* manager = MakeManager();
    auto column = manager->LoadAndCacheVoxFile("models/tower", 0);
    auto pair = manager->LoadAndCacheVoxFile("models/tower", 1);
    ASSERT_TRUE(column && pair);
    // Path and index together form the key. With the path alone, the second call would return the
    // column and not the pair.
    EXPECT_EQ(manager->CachedModelCount(), 2u);
    EXPECT_EQ(pair->length, Vector3Int(2, 1, 1));
    engine::Log::Capture log;
    EXPECT_FALSE(manager->LoadAndCacheVoxFile("models/tower", 5));
    EXPECT_EQ(manager->CachedModelCount(), 2u) << "a failed parse stores nothing";
}

TEST_F(QuarrixLoading, OneManagerPerRunKeptAcrossLoads) {
    VoxelManager* first = MakeManager();
    EXPECT_EQ(VoxelManager::Instance(), first);
    // Held through a Ref, because the second manager destroys itself during the step and a plain
    // pointer would dangle.
    engine::Ref<engine::SceneObject> second = &MakeManager()->Owner();
    Step();
    EXPECT_FALSE(second) << "a later copy removes itself";
    EXPECT_EQ(VoxelManager::Instance(), first);
    // Living in the kept scene is what lets the manager, and with it the cache, survive the scene
    // load below.
    EXPECT_EQ(first->Owner().GetScene(), &engine::SceneManager::KeptScene());
    engine::SceneManager::LoadNow("Other", nullptr);
    EXPECT_EQ(VoxelManager::Instance(), first);
}

TEST_F(QuarrixLoading, ResetLoadsTheModelAgain) {
    MakeManager();
    DynamicVoxelObj* obj = Provided("models/tower", 1);
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj); }));
    // Damages the object first, so that the count of 2 after the reset proves a newly loaded grid.
    obj->voxelData->voxels[0] = Voxel::emptyVoxel;
    obj->Owner().GetComponent<VoxFileDataProvider>()->ResetVoxelObject();
    ASSERT_TRUE(obj->voxelData);
    EXPECT_EQ(obj->voxelData->GetActiveVoxelCount(), 2);
    // The grid is replaced at once, but its mesh is built in the background and needs further
    // steps to be shown.
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && Shown(*obj); }));
}

// Runs without the loading fixture, so the paths lead to the real assets folder and not to the
// temporary one.
TEST(QuarrixShippedModels, EveryModelLoadsAndStandsOnItsBase) {
    struct Model {
        const char* path;
        int index;
        engine::Vector3Int length;
    };
    const Model models[] = {{"models/quarrix/blocks", 0, {8, 8, 8}},   {"models/quarrix/blocks", 1, {8, 8, 8}},
                            {"models/quarrix/blocks", 2, {4, 4, 4}},   {"models/quarrix/house", 0, {20, 13, 16}},
                            {"models/quarrix/tower", 0, {14, 32, 14}}, {"models/quarrix/column", 0, {3, 12, 3}}};
    for (const Model& m : models) {
        Quarrix::VoxelParser parser(m.path, m.index, true);
        auto grid = parser.ParseToVoxelData();
        ASSERT_TRUE(grid) << m.path;
        EXPECT_EQ(grid->length, m.length) << m.path;
        Quarrix::CCL_Isolator isolator(Quarrix::IsolationOrigin::YNeg, *grid);
        isolator.Begin(*grid);
        const auto& labels = isolator.GetResults();
        int anchored = 0;
        // Label 1 marks voxels connected to the base. If every active voxel has it, nothing falls
        // off when the model is first isolated.
        for (uint32_t l : labels) anchored += l == 1;
        EXPECT_EQ(anchored, grid->GetActiveVoxelCount()) << m.path << " has loose voxels";
    }
}

}  // namespace
}  // namespace vs::test
