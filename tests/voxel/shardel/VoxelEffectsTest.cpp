// The voxel effects: the nanite effect (clusters, the green limit, the reach, hand-over) and its clean-up (batches
// in index order, the object destroyed at the end), recolouring a block, resetting a resetable object, and the
// test whether a voxel is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "tests/voxel/shardel/EffectsFixture.h"
#include "voxel/shardel/VoxelFragment.h"
#include "voxel/shardel/VoxelStruct.h"

namespace {

using engine::Color;
using engine::Vector3;
using Shardel::VoxelObject;
using Type = VoxelObject::DestructionType;
using vs::test::Box;

const Color kGreen(0, 1, 0, 1);

bool IsGreen(const Shardel::Voxel& v) { return v.color == kGreen; }

/// The caller of the nanite effect: the routine runs on it.
class NaniteHost : public engine::Behaviour<NaniteHost> {};

/// Active and removed green voxels of a grid, at one moment.
struct GreenCount {
    int active = 0;
    int removed = 0;
};

GreenCount CountGreen(const VoxelObject& v) {
    GreenCount c;
    for (int i = 0; i < v.data.Length(); ++i)
        if (IsGreen(v.data[i])) ++(v.data[i].active ? c.active : c.removed);
    return c;
}

class VoxelEffects : public vs::test::EffectsTest {
protected:
    /// Starts the nanite effect on `v` at `point` (voxel coordinates), owned by a new host object.
    engine::RoutineHandle StartNanites(VoxelObject& v, Vector3 point) {
        host = engine::SceneObject::Create("Nanite")->AddComponent<NaniteHost>();
        return host->StartCoroutine(v.DeleteModelStepByStep(point));
    }
    /// Runs frames until `ref` reads none (at most `limit`); false when it never did.
    static bool StepUntilGone(const engine::Ref<engine::SceneObject>& ref, int limit) {
        return StepUntil([&] { return ref.IsNone(); }, limit);
    }
    NaniteHost* host = nullptr;
};

// Every pass of the effect starts with a re-mesh, so the state at each re-mesh shows one pass: greens are gathered
// while there are at most 35 of them, then all of them vanish together; each pass paints one cluster of at most
// the drawn size (6 to 9 with the defaults, or larger with larger fragment bounds), growing from the voxel nearest
// the point that is not yet green.
struct ClusterCase {
    const char* name;
    int minFragmentSize;
    int maxFragmentSize;
    int largestCluster;  // the largest size the draw can give
};

void PrintTo(const ClusterCase& c, std::ostream* os) { *os << c.name; }

class NaniteClusters : public VoxelEffects, public ::testing::WithParamInterface<ClusterCase> {};

TEST_P(NaniteClusters, GatherUpToTheLimitThenVanishTogether) {
    const ClusterCase& c = GetParam();
    WriteVox("cube.vox", {Box(8, 8, 8)});
    VoxelObject* v = Load("Cube", "cube.vox", [&](VoxelObject& o) {
        o.destructionFNRS->minFragmentSize = c.minFragmentSize;
        o.destructionFNRS->maxFragmentSize = c.maxFragmentSize;
    });
    std::vector<GreenCount> passes;
    std::vector<int> nearestAtPass;
    const Vector3 point(0.2f, 0.1f, 0.3f);
    v->onModelRuntimeCreated.Add([&] {
        passes.push_back(CountGreen(*v));
        nearestAtPass.push_back(v->GetNearestVoxelForNanites(point, 100));
    });
    StartNanites(*v, point);
    // 512 voxels take more than 40 passes of at most 11 voxels: every pass below is one of the effect.
    StepUntil([&] { return passes.size() > 40; }, 400);
    ASSERT_GT(passes.size(), 40u);
    int vanished = 0;
    for (size_t k = 0; k + 1 < 41; ++k) {
        SCOPED_TRACE("pass " + std::to_string(k + 1));
        const GreenCount now = passes[k], next = passes[k + 1];
        int painted;
        if (now.active > 35) {
            ++vanished;
            EXPECT_EQ(next.removed, now.removed + now.active) << "all greens go together";
            painted = next.active;
        } else {
            EXPECT_EQ(next.removed, now.removed) << "greens stay while there are at most 35";
            painted = next.active - now.active;
        }
        EXPECT_GE(painted, 1);
        EXPECT_LE(painted, c.largestCluster);
        // The cluster grows from the voxel that was the nearest non-green one.
        EXPECT_TRUE(IsGreen(v->data[nearestAtPass[k]])) << "voxel " << nearestAtPass[k];
        EXPECT_LE(now.active, 35 + c.largestCluster);
    }
    EXPECT_GE(vanished, 4);
    EXPECT_TRUE(IsGreen(v->data[0])) << "the voxel nearest the point goes first";
}

INSTANTIATE_TEST_SUITE_P(Sizes, NaniteClusters,
                         ::testing::Values(ClusterCase{"Defaults", 2, 10, 9}, ClusterCase{"AtLeastSix", 6, 7, 6},
                                           ClusterCase{"LargerBounds", 8, 12, 11},
                                           ClusterCase{"InvertedBoundsTakeTheLower", 7, 3, 7}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The effect reaches voxels below a squared distance of 999 of its point (31 cells along a line, not 32), then
// hands over to the clean-up on the voxel object, which removes the rest, the far part included, and destroys
// the object even after the caller has gone.
TEST_F(VoxelEffects, NanitesHandOverAtTheirReachAndTheCleanUpDestroysTheObject) {
    constexpr int length = 48;
    WriteVox("line.vox", {Box(length, 1, 1)});
    VoxelObject* v = Load("Line", "line.vox");
    const engine::RoutineHandle effect = StartNanites(*v, Vector3::zero);
    ASSERT_TRUE(StepUntil([&] { return !effect.IsRunning(); }, 1000));
    for (int x = 0; x <= 31; ++x) EXPECT_TRUE(IsGreen(v->data[x])) << "x = " << x << " is within reach";
    // A walk may run on past the reach from its start by one cluster at most (8 cells).
    for (int x = 40; x < length; ++x) {
        EXPECT_TRUE(v->data[x].active && !IsGreen(v->data[x])) << "x = " << x << " is out of reach";
    }
    engine::Destroy(&host->Owner());
    const engine::Ref<engine::SceneObject> object(&v->Owner());
    ASSERT_TRUE(StepUntilGone(object, 400)) << "the clean-up destroys the object";
}

TEST_F(VoxelEffects, NanitesStopWithTheirCaller) {
    WriteVox("cube.vox", {Box(6, 6, 6)});
    VoxelObject* v = Load("Cube", "cube.vox");
    StartNanites(*v, Vector3::zero);
    Step(10);
    const GreenCount before = CountGreen(*v);
    ASSERT_GT(before.active + before.removed, 0);
    engine::Destroy(&host->Owner());
    Step(20);
    const GreenCount after = CountGreen(*v);
    EXPECT_EQ(after.active, before.active);
    EXPECT_EQ(after.removed, before.removed);
    EXPECT_EQ(v->GetVoxelCount(), 216 - before.removed);
}

TEST_F(VoxelEffects, NanitesStopWhenTheVoxelObjectGoes) {
    WriteVox("cube.vox", {Box(6, 6, 6)});
    VoxelObject* v = Load("Cube", "cube.vox");
    const engine::RoutineHandle effect = StartNanites(*v, Vector3::zero);
    Step(5);
    engine::Destroy(&v->Owner());
    Step(10);
    EXPECT_FALSE(effect.IsRunning());
    EXPECT_TRUE(host->Owner().ActiveSelf()) << "the caller stays";
}

// The clean-up paints one batch per pass in index order, shows it green for one pass, removes it in the next and
// destroys the object in the pass that reaches the last voxel: floor((n - 1) / batch) + 1 passes. An object with
// no voxel left goes at once.
struct CleanUpCase {
    const char* name;
    int sx, sy, sz;
    int batch;
    int passes;
};

void PrintTo(const CleanUpCase& c, std::ostream* os) { *os << c.name; }

class NaniteCleanUp : public VoxelEffects, public ::testing::WithParamInterface<CleanUpCase> {};

TEST_P(NaniteCleanUp, BatchesInIndexOrderThenTheObjectIsDestroyed) {
    const CleanUpCase& c = GetParam();
    WriteVox("model.vox", {Box(std::max(c.sx, 1), c.sy, c.sz)});
    VoxelObject* v = Load("Model", "model.vox", [&](VoxelObject& o) {
        o.destructionFNRS->minFragmentSize = c.batch;
        o.destructionFNRS->maxFragmentSize = c.batch;
        o.destroyWhenFullyDestroyed = false;
    });
    if (c.sx == 0)
        for (int i = 0; i < v->data.Length(); ++i) v->RemoveVoxel(i);
    const int n = v->GetVoxelCount();
    std::vector<GreenCount> passes;
    std::vector<bool> prefix;
    v->onModelRuntimeCreated.Add([&] {
        passes.push_back(CountGreen(*v));
        // Removed voxels are the lowest indices.
        bool ordered = true;
        for (int i = 1; i < v->data.Length(); ++i) ordered &= v->data[i].active || !v->data[i - 1].active;
        prefix.push_back(ordered);
    });
    const engine::Ref<engine::SceneObject> object(&v->Owner());
    v->StartCoroutine(v->DeleteTheRestOfTheModelAfterNanites());
    ASSERT_TRUE(StepUntilGone(object, 20 * (c.passes + 1)));
    ASSERT_EQ(static_cast<int>(passes.size()), c.passes);
    for (int k = 0; k < c.passes; ++k) {
        SCOPED_TRACE("pass " + std::to_string(k + 1));
        EXPECT_EQ(passes[k].removed, std::max(0, k - 1) * c.batch);
        EXPECT_EQ(passes[k].active, k == 0 ? 0 : c.batch);
        EXPECT_TRUE(prefix[k]);
    }
    if (c.passes > 0) {
        EXPECT_LT((c.passes - 1) * c.batch, n);
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, NaniteCleanUp,
                         ::testing::Values(CleanUpCase{"HundredBySix", 10, 10, 1, 6, 17},
                                           CleanUpCase{"HundredByNine", 10, 10, 1, 9, 12},
                                           CleanUpCase{"SevenBySix", 7, 1, 1, 6, 2},
                                           CleanUpCase{"SixBySix", 6, 1, 1, 6, 1},
                                           CleanUpCase{"OneVoxel", 1, 1, 1, 6, 1},
                                           CleanUpCase{"NothingLeft", 0, 2, 1, 6, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Recolouring: block tags only; the active voxels take the colour (alpha too), removed cells keep theirs, and
// the new colour shows in the next mesh.
struct ColourCase {
    const char* tag;
    bool recolours;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.tag; }

class ChangeColorOfBlock : public VoxelEffects, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ChangeColorOfBlock, RecoloursTheActiveVoxelsOfBlocks) {
    const ColourCase& c = GetParam();
    WriteVox("block.vox", {Box(3, 3, 3)});
    VoxelObject* v = Load("Block", "block.vox");
    v->Owner().tag = c.tag;
    for (int i : {0, 1, 2, 13}) v->RemoveVoxel(i);
    const std::vector<Shardel::Voxel> before = *v->data.Blocks;
    int meshes = 0;
    v->onModelRuntimeCreated.Add([&] { ++meshes; });
    const Color paint(0.25f, 0.5f, 0.75f, 0.5f);
    v->ChangeColorOfBlock(paint);
    Step(2);
    for (int i = 0; i < v->data.Length(); ++i) {
        const Color expected = c.recolours && before[i].active ? paint : before[i].color;
        EXPECT_EQ(v->data[i].color, expected) << "voxel " << i;
        EXPECT_EQ(v->data[i].active, before[i].active);
    }
    EXPECT_EQ(meshes, c.recolours ? 1 : 0);
    if (c.recolours) {
        const auto& colours = v->meshFiler->mesh->Colors();
        ASSERT_FALSE(colours.empty());
        EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [&](const Color& k) { return k == paint; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, ChangeColorOfBlock,
                         ::testing::Values(ColourCase{"block", true}, ColourCase{"car_block", true},
                                           ColourCase{"multi_color_block", true}, ColourCase{"small building", false},
                                           ColourCase{"Untagged", false}),
                         [](const auto& testCase) {
                             std::string name = testCase.param.tag;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(VoxelEffects, ChangeColorOfAnInactiveBlockWaitsForNoMesh) {
    WriteVox("block.vox", {Box(2, 2, 2)});
    VoxelObject* v = Load("Block", "block.vox");
    v->Owner().tag = "block";
    int meshes = 0;
    v->onModelRuntimeCreated.Add([&] { ++meshes; });
    v->Owner().SetActive(false);
    v->ChangeColorOfBlock(kGreen);
    EXPECT_TRUE(IsGreen(v->data[0]));
    EXPECT_EQ(meshes, 0);
}

TEST_F(VoxelEffects, ExistsWhileAVoxelIsActive) {
    WriteVox("pair.vox", {Box(2, 1, 1)});
    VoxelObject* v = Load("Pair", "pair.vox", [](VoxelObject& o) { o.destroyWhenFullyDestroyed = false; });
    EXPECT_TRUE(v->Exists());
    v->RemoveVoxel(0);
    EXPECT_TRUE(v->Exists());
    v->RemoveVoxel(1);
    EXPECT_FALSE(v->Exists());
    VoxelObject* missing = Spawn("Missing", "missing.vox");
    Step();
    EXPECT_FALSE(missing->Exists()) << "a model that never loaded has no voxel";
}

}  // namespace
