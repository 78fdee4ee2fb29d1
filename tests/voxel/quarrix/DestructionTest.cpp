// Removal requests on a voxel object: refusals, the shapes in world space, whole-object rules, ChangeColor.
#include <gtest/gtest.h>

#include "QuarrixObjectFixture.h"
#include "engine/core/Log.h"

namespace vs::test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::Vector3Int;
using Quarrix::DynamicVoxelObj;
using Quarrix::DynSettings;
using Quarrix::VoxDestructionEventArgs;

// Sends removal requests to a live voxel object and checks the accepted flag, the cells removed
// and the state left behind. A test builds a grid, runs frames until the object has settled, then
// passes the bool from an AddDestruction call to Remove, which runs frames until destructionActive
// drops. The request is thus made before Remove subscribes to onVoxelsRemoved, which works because
// the event comes in a later frame, not inside the call. Destruction modes are set on the shared
// dynSettings before the object is made.
class QuarrixRemoval : public QuarrixObjectTest {
protected:
    /// A full 11³ grid with voxel size 1, no pivot shift: voxel coordinates equal world coordinates.
    DynamicVoxelObj* Block(Vector3Int size = {11, 11, 11}) {
        DynamicVoxelObj* obj = MakeObject();
        obj->setPivot = false;
        obj->AssignVoxelData(SolidGrid(size), false);
        // Requests wait for the build to end, so a refusal seen in a test comes from the rule
        // under test and not from an object still being built.
        RunUntil([&] { return Settled(*obj); });
        return obj;
    }

    /// Runs a request to its end; the cells listed, or nullopt when it was refused.
    std::optional<std::vector<int>> Remove(DynamicVoxelObj& obj, bool accepted) {
        // Three outcomes are told apart: nullopt for a refusal, nullopt also for an accepted
        // request that ends without raising the event (a whole-object teardown), and an empty
        // vector when the event came with no cells.
        std::vector<int> removed;
        bool raised = false;
        // The callback copies the cells because the array arrives by reference and need not
        // outlive the call. It captures locals of this method, so every return path after it must
        // first remove the token, or a later request would write to dead stack memory.
        auto token = obj.onVoxelsRemoved.Add([&](const Quarrix::NativeArray<int>& l) {
            removed.assign(l.begin(), l.end());
            raised = true;
        });
        if (!accepted) {
            obj.onVoxelsRemoved.Remove(token);
            return std::nullopt;
        }
        RunUntil([&] { return !obj.destructionActive; });
        obj.onVoxelsRemoved.Remove(token);
        if (!raised) return std::nullopt;
        return removed;
    }
};

TEST_F(QuarrixRemoval, RadiusBelowOneIsRefusedAndRadiusOneTakesTheCentreAndItsNeighbours) {
    DynamicVoxelObj* obj = Block();
    EXPECT_FALSE(obj->AddDestruction_Sphere({5, 5, 5}, 0.9f));
    EXPECT_FALSE(obj->destructionActive);
    auto removed = Remove(*obj, obj->AddDestruction_Sphere({5, 5, 5}, 1));
    ASSERT_TRUE(removed);
    // With range 1 the limit on the squared distance is 1, so the centre and its six face
    // neighbours match; an edge neighbour is at 2. That leaves 1331 - 7 = 1324 active voxels.
    EXPECT_EQ(removed->size(), 7u);
    EXPECT_EQ(obj->ActiveVoxelCount(), 11 * 11 * 11 - 7);
    // Either flag counts, since the rebuild may already have gone from requested to active in the
    // frame where the wait ends.
    EXPECT_TRUE(obj->meshRegenerationRequested || obj->meshRegenerationActive);
}

TEST_F(QuarrixRemoval, BusyObjectRefusesASecondRequest) {
    DynamicVoxelObj* obj = Block();
    // No frame runs between this request and the next two, so the object is still busy when they
    // arrive; it accepts again as soon as destructionActive drops.
    ASSERT_TRUE(obj->AddDestruction_Sphere({5, 5, 5}, 2));
    EXPECT_FALSE(obj->AddDestruction_Sphere({2, 2, 2}, 2)) << "a request in the same frame";
    EXPECT_FALSE(obj->AddDestruction_Cube({2, 2, 2}, 1));
    RunUntil([&] { return !obj->destructionActive; });
    EXPECT_TRUE(obj->AddDestruction_Cube({2, 2, 2}, 1));
}

TEST_F(QuarrixRemoval, ListenerCanRefuseAndTheLastPointStays) {
    DynamicVoxelObj* obj = Block();
    // An accepted request first sets lastDestructionPoint to (1, 1, 1), so the blocked one below
    // has a known value that it must leave alone.
    ASSERT_TRUE(Remove(*obj, obj->AddDestruction_Sphere({1, 1, 1}, 1)));
    EXPECT_EQ(obj->lastDestructionPoint, Vector3(1, 1, 1));
    DynamicVoxelObj* sender = nullptr;
    obj->onShardel.Add([&](DynamicVoxelObj* s, VoxDestructionEventArgs& args) {
        sender = s;
        EXPECT_EQ(args.DestructionDate.start, Vector3(4, 4, 4)) << "listeners see world coordinates";
        args.BlockDestruction = true;
    });
    // The listener runs inside this call: no frame passes before sender is checked. A block must
    // also undo what the request had begun, so both the busy flag and lockIsolatorRun are expected
    // to be clear.
    EXPECT_FALSE(obj->AddDestruction_Sphere({4, 4, 4}, 3));
    EXPECT_EQ(sender, obj);
    EXPECT_EQ(obj->lastDestructionPoint, Vector3(1, 1, 1));
    EXPECT_FALSE(obj->destructionActive);
    EXPECT_FALSE(obj->lockIsolatorRun);
}

TEST_F(QuarrixRemoval, DisabledObjectRefusesInsteadOfStayingBusy) {
    DynamicVoxelObj* obj = Block();
    obj->SetEnabled(false);
    // A disabled object must refuse before it marks itself busy; a flag left set here would make
    // the request after re-enabling fail.
    EXPECT_FALSE(obj->AddDestruction_Sphere({5, 5, 5}, 2));
    EXPECT_FALSE(obj->destructionActive);
    EXPECT_FALSE(obj->lockIsolatorRun);
    obj->SetEnabled(true);
    EXPECT_TRUE(obj->AddDestruction_Sphere({5, 5, 5}, 2));
}

TEST_F(QuarrixRemoval, ShapesLandOnTheRightCellsOfARotatedScaledObject) {
    DynamicVoxelObj* obj = MakeObject();
    obj->setPivot = false;
    // Scale 0.5 times the local scale 2 gives one world unit per cell, so ranges given in world
    // units can be read as cell counts although the object is moved and turned.
    obj->objectScale = 0.5f;
    obj->GetTransform().SetPosition({10, 0, 0});
    obj->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    obj->GetTransform().SetLocalScale({2, 2, 2});
    obj->AssignVoxelData(SolidGrid({8, 8, 8}), false);
    RunUntil([&] { return Settled(*obj); });
    // Cell (3, 2, 1) sits at mesh-local (1.5, 1, 0.5), scaled by 2 and turned 90° about y.
    const Vector3 world = obj->targetFilter->GetTransform().TransformPoint(Vector3(3, 2, 1) * 0.5f);
    EXPECT_EQ(obj->WorldToVoxel(world), Vector3(3, 2, 1));
    auto removed = Remove(*obj, obj->AddDestruction_Sphere(world, 1.5f));
    ASSERT_TRUE(removed);
    // Range 1.5 gives a limit of 2.25: 1 centre, 6 face and 12 edge neighbours make 19. Below, (4,
    // 2, 1) is at squared distance 1 and (4, 3, 1) at 2, so both go; (4, 3, 2) at 3 and (5, 2, 1)
    // at 4 stay.
    ASSERT_EQ(removed->size(), 19u) << "squared distances 0, 1 and 2";
    EXPECT_FALSE(obj->voxelData->voxels[VoxelData::To1D(3, 2, 1, obj->voxelData->length)].IsActive());
    EXPECT_FALSE(obj->voxelData->voxels[VoxelData::To1D(4, 2, 1, obj->voxelData->length)].IsActive());
    EXPECT_FALSE(obj->voxelData->voxels[VoxelData::To1D(4, 3, 1, obj->voxelData->length)].IsActive());
    EXPECT_TRUE(obj->voxelData->voxels[VoxelData::To1D(5, 2, 1, obj->voxelData->length)].IsActive());
    EXPECT_TRUE(obj->voxelData->voxels[VoxelData::To1D(4, 3, 2, obj->voxelData->length)].IsActive());

    auto line = Remove(*obj, obj->AddDestruction_Line(
                                 obj->targetFilter->GetTransform().TransformPoint(Vector3(0, 6, 6) * 0.5f),
                                 obj->targetFilter->GetTransform().TransformPoint(Vector3(7, 6, 6) * 0.5f), 1.2f));
    ASSERT_TRUE(line);
    // The limit is 1.2² = 1.44, so in each slice the middle cell and four neighbours match while
    // the diagonals at 2 do not.
    EXPECT_EQ(line->size(), 8u * 5u) << "a capsule of radius 1.2 along a row of 8 cells: 5 cells across";
}

TEST_F(QuarrixRemoval, RemoveModeTearsDownWhenTheRequestTakesEveryVoxel) {
    dynSettings->destructionMode = DynSettings::DestructionMode::Remove;
    DynamicVoxelObj* obj = Block({3, 3, 3});
    int destroyed = 0;
    obj->onVoxelDestroy.Add([&] { ++destroyed; });
    // The farthest corner is at squared distance 3, well under 25, so all 27 voxels fall inside
    // the request.
    auto removed = Remove(*obj, obj->AddDestruction_Sphere({1, 1, 1}, 5));
    EXPECT_FALSE(removed) << "onVoxelsRemoved is not raised: nothing is removed";
    // The teardown may finish some frames after the request ends, so the test waits for the event
    // and then checks that it came exactly once.
    RunUntil([&] { return destroyed > 0; });
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(obj->lockIsolatorRun);
    EXPECT_FALSE(obj->lockIsolatorRebuild);
}

TEST_F(QuarrixRemoval, RemoveModeCountsOnlyTheVoxelsARequestTakes) {
    // A hollow shell: a request over its empty inside lists many cells but takes only a few voxels.
    dynSettings->destructionMode = DynSettings::DestructionMode::Remove;
    DynamicVoxelObj* obj = MakeObject();
    obj->setPivot = false;
    obj->AssignVoxelData(MakeGrid({9, 9, 9}, [](int x, int y, int z) {
        const bool edge = x == 0 || y == 0 || z == 0 || x == 8 || y == 8 || z == 8;
        return edge ? Voxel(0, 1) : Voxel::emptyVoxel;
    }), false);
    RunUntil([&] { return Settled(*obj); });
    const int before = obj->ActiveVoxelCount();
    // The shell has 729 - 343 = 386 voxels. The sphere covers 72 grid cells, but only the 21 in
    // the layer z = 0 are active, so 365 voxels remain and the object must survive.
    auto removed = Remove(*obj, obj->AddDestruction_Sphere({4, 4, 1}, 2.5f));
    ASSERT_TRUE(removed);
    EXPECT_GE(static_cast<int>(removed->size()), before / 20);
    EXPECT_TRUE(obj->isValidObject);
    EXPECT_LT(obj->ActiveVoxelCount(), before);
    EXPECT_GT(obj->ActiveVoxelCount(), 0);
    EXPECT_FALSE(obj->objectDestructionRequested);
}

TEST_F(QuarrixRemoval, SphereModeTearsASmallObjectDownWhole) {
    dynSettings->destructionMode = DynSettings::DestructionMode::SphereBasedFragments;
    // Five voxels in the bottom row of a 5 x 2 grid; a radius-2 request lists eight cells.
    DynamicVoxelObj* obj = MakeObject();
    obj->setPivot = false;
    obj->AssignVoxelData(MakeGrid({5, 2, 1}, [](int, int y, int) { return y == 0 ? Voxel(0, 1) : Voxel::emptyVoxel; }),
                         false);
    RunUntil([&] { return Settled(*obj); });
    int destroyed = 0;
    obj->onVoxelDestroy.Add([&] { ++destroyed; });
    // The sphere covers all five cells of the row y = 0 and three empty ones above it. A nullopt
    // alone could also mean a refusal; the destroy event awaited next shows that the object was
    // torn down.
    EXPECT_FALSE(Remove(*obj, obj->AddDestruction_Sphere({2, 0, 0}, 2)));
    RunUntil([&] { return destroyed > 0; });
    EXPECT_EQ(destroyed, 1);
}

TEST_F(QuarrixRemoval, RequestOutsideTheGridChangesNothing) {
    DynamicVoxelObj* obj = Block({4, 4, 4});
    auto removed = Remove(*obj, obj->AddDestruction_Sphere({40, 40, 40}, 2));
    ASSERT_TRUE(removed);
    // A request that hits no cell is still accepted and still raises the event, with an empty
    // list, and it must not cause a mesh rebuild.
    EXPECT_TRUE(removed->empty());
    EXPECT_FALSE(obj->meshRegenerationRequested);
    EXPECT_EQ(obj->ActiveVoxelCount(), 64);
    EXPECT_TRUE(obj->CheckIsVoxelsInArea({1000, 0, 0}, {1000, 0, 0}, 1));
}

TEST_F(QuarrixRemoval, ChangeColorRecoloursEveryVoxelAndKeepsThePivot) {
    const auto grid = [] {
        return MakeGrid({3, 2, 2}, [](int x, int, int) { return Voxel(static_cast<uint8_t>(x), 1); },
                        {engine::Color::blue, engine::Color::green, engine::Color::white});
    };
    DynamicVoxelObj* obj = MakeObject();
    obj->AssignVoxelData(grid(), false);
    RunUntil([&] { return Settled(*obj); });
    // Pivot and bounds are copied before the change, so the rebuilt mesh is compared with the old
    // values.
    const Vector3 pivot = obj->targetFilter->GetTransform().LocalPosition();
    const engine::Bounds bounds = Shown(*obj)->GetBounds();
    // A weak pointer does not keep the old palette alive; holding a shared one here would make the
    // expiry check at the end fail.
    std::weak_ptr<Quarrix::Data::Palette> old = obj->voxelData->palette;
    engine::Log::Capture log;
    obj->ChangeColor(engine::Color::red);
    EXPECT_TRUE(log.Contains("ChangeBlockColor"));
    RunUntil([&] { return Settled(*obj); });
    for (const engine::Color& c : Shown(*obj)->Colors()) EXPECT_EQ(c, engine::Color::red);
    EXPECT_EQ(Shown(*obj)->GetBounds(), bounds);
    EXPECT_EQ(obj->targetFilter->GetTransform().LocalPosition(), pivot);
    EXPECT_TRUE(old.expired()) << "the replaced palette is released";
}

}  // namespace
}  // namespace vs::test
