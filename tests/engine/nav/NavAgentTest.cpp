// Agents on small levels: walking around walls, projected and blocked destinations, arrival, stopping, time
// scale, warping and attaching, and rebuilds swapped in while an agent walks.
#include <cmath>

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestLevel.h"

using namespace engine;
using vs::test::BoxFromTo;
using vs::test::FlatDistance;
using vs::test::Floor;

namespace {

/// A 20 x 20 m floor and a wall across x = 10 from z = 2 to z = 14 (x in [9.5, 10.5]).
class WallLevel : public vs::test::NavTest {
protected:
    const NavMeshBuildSource wall = BoxFromTo({9.5f, 0.0f, 2.0f}, {10.5f, 3.0f, 14.0f});
    void SetUp() override {
        NavTest::SetUp();
        Build({Floor(0, 0, 20, 20), wall});
    }
};

/// The same floor cut in two by a wall along its whole depth (x in [9.5, 10.5]).
class DividedLevel : public vs::test::NavTest {
protected:
    const NavMeshBuildSource floor = Floor(0, 0, 20, 20);
    const NavMeshBuildSource wall = BoxFromTo({9.5f, 0.0f, -1.0f}, {10.5f, 3.0f, 21.0f});
};

TEST_F(WallLevel, AgentWalksAroundTheWallToItsDestination) {
    NavMeshAgent* agent = Spawn({5, 0, 5});
    ASSERT_TRUE(agent->IsOnNavMesh());
    const Vector3 goal{15, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    // The straight line crosses the wall, so the path bends at its end.
    const NavMeshPath path = agent->Path();
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_GT(path.Length(), 10.5f);
    EXPECT_NEAR(agent->RemainingDistance(), path.Length(), 1e-3f);

    // Never inside the wall, widened by the agent radius less one voxel of rounding.
    const float margin = settings.agentRadius - settings.cellSize;
    bool entered = false;
    const bool arrived = RunUntil([&] { return !agent->HasPath(); }, 20.0f, [&] {
        const Vector3 p = agent->GetTransform().Position();
        if (p.x > 9.5f - margin && p.x < 10.5f + margin && p.z > 2.0f - margin && p.z < 14.0f + margin) entered = true;
    });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), goal), 0.05f);
    EXPECT_EQ(agent->Velocity(), Vector3::zero);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(WallLevel, DestinationsAreProjectedOntoTheMesh) {
    NavMeshAgent* agent = Spawn({5, 0, 5});
    // Above the floor: straight down.
    ASSERT_TRUE(agent->SetDestination({15, 1.5f, 5}));
    EXPECT_LT(FlatDistance(agent->Destination(), {15, 0, 5}), 1e-3f);
    EXPECT_NEAR(agent->Destination().y, 0.0f, 2 * settings.cellHeight);
    // Inside the wall: to the nearest walkable point, one wall half-width plus the agent radius from its middle.
    ASSERT_TRUE(agent->SetDestination({10, 1, 8}));
    const float expected = 0.5f + settings.agentRadius;
    EXPECT_NEAR(std::abs(agent->Destination().x - 10.0f), expected, 2 * settings.cellSize);
    EXPECT_NEAR(agent->Destination().z, 8.0f, 2 * settings.cellSize);
    EXPECT_TRUE(agent->HasPath());
    // Far from any mesh: refused, and no path is left behind.
    EXPECT_FALSE(agent->SetDestination({100, 0, 100}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Invalid);
}

TEST_F(DividedLevel, BlockedDestinationGivesPartialPathToNearestReachablePoint) {
    Build({floor, wall});
    NavMeshAgent* agent = Spawn({5, 0, 10});
    ASSERT_TRUE(agent->SetDestination({15, 0, 10}));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
    // The reachable point nearest the target faces it across the wall: wall face less the agent radius.
    const Vector3 expected{9.5f - settings.agentRadius, 0, 10};
    const NavMeshPath path = agent->Path();
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, expected.x, 2 * settings.cellSize);
    EXPECT_NEAR(path.corners.back().z, expected.z, 2 * settings.cellSize);

    EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f));
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), path.corners.back()), 0.05f);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(WallLevel, HasPathTurnsFalseOnArrivalWithinTheStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    const Case cases[] = {{0.0f, true}, {0.0f, false}, {1.5f, true}, {1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stopping " << c.stoppingDistance << " braking " << c.autoBraking);
        NavMeshAgent* agent = Spawn({3, 0, 16});
        agent->stoppingDistance = c.stoppingDistance;
        agent->autoBraking = c.autoBraking;
        const Vector3 goal{17, 0, 17};
        ASSERT_TRUE(agent->SetDestination(goal));
        ASSERT_TRUE(agent->HasPath());
        // Arrival is decided by the next update after the agent comes within reach, not before.
        float closest = 1e9f;
        ASSERT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f, [&] {
            if (agent->HasPath()) closest = std::min(closest, FlatDistance(agent->GetTransform().Position(), goal));
        }));
        const float left = FlatDistance(agent->GetTransform().Position(), goal);
        EXPECT_LE(left, c.stoppingDistance + 0.02f);
        EXPECT_GE(left, c.stoppingDistance - agent->speed * 0.02f - 1e-3f);
        EXPECT_EQ(agent->Velocity(), Vector3::zero);
        // It stays put afterwards.
        Step(10);
        EXPECT_FALSE(agent->HasPath());
        EXPECT_NEAR(FlatDistance(agent->GetTransform().Position(), goal), left, 1e-4f);
        DestroyImmediate(&agent->Owner());
    }
}

TEST_F(WallLevel, StoppedAgentKeepsItsPathAndResumes) {
    NavMeshAgent* agent = Spawn({3, 0, 16});
    ASSERT_TRUE(agent->SetDestination({17, 0, 17}));
    Step(30);
    agent->SetStopped(true);
    // Braking from full speed takes speed / acceleration seconds.
    Step(static_cast<int>(agent->speed / agent->acceleration / 0.02f) + 2);
    const Vector3 held = agent->GetTransform().Position();
    Step(20);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_TRUE(agent->HasPath());
    agent->SetStopped(false);
    EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f));
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {17, 0, 17}), 0.05f);
}

TEST_F(WallLevel, BaseOffsetLiftsTheTransformAboveTheMesh) {
    NavMeshAgent* agent = Spawn({3, 0, 16});
    const float meshY = agent->NextPosition().y;
    agent->baseOffset = 3.0f;
    ASSERT_TRUE(agent->SetDestination({17, 0, 17}));
    Step(1);
    EXPECT_NEAR(agent->GetTransform().Position().y, meshY + 3.0f, 1e-4f);
    EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f));
    EXPECT_NEAR(agent->GetTransform().Position().y, agent->NextPosition().y + 3.0f, 1e-4f);
    // Re-enabled up there, it attaches to the mesh below the offset, not to nothing.
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->GetTransform().Position().y, agent->NextPosition().y + 3.0f, 1e-4f);
}

TEST_F(WallLevel, SettingTheVelocityRestartsSteeringFromIt) {
    NavMeshAgent* agent = Spawn({3, 0, 16});
    ASSERT_TRUE(agent->SetDestination({17, 0, 16}));
    Step(50);
    ASSERT_NEAR(agent->Velocity().Magnitude(), agent->speed, 1e-3f);
    agent->SetVelocity(Vector3::zero);
    Step(1);
    EXPECT_NEAR(agent->Velocity().Magnitude(), agent->acceleration * 0.02f, 1e-3f);
}

TEST_F(WallLevel, TimeScaleZeroFreezesAgentsButPathsStillComputeAtOnce) {
    NavMeshAgent* agent = Spawn({3, 0, 16});
    Time::SetTimeScale(0.0f);
    ASSERT_TRUE(agent->SetDestination({17, 0, 17}));
    EXPECT_TRUE(agent->HasPath());
    const Vector3 start = agent->GetTransform().Position();
    Step(50);
    EXPECT_EQ(agent->GetTransform().Position(), start);
    Time::SetTimeScale(1.0f);
    Step(5);
    EXPECT_GT(FlatDistance(agent->GetTransform().Position(), start), 0.01f);
}

TEST_F(WallLevel, TurnsTowardItsMotionAtTheAngularSpeed) {
    NavMeshAgent* agent = Spawn({3, 0, 16});
    agent->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));  // facing -z, the goal lies along +x
    ASSERT_TRUE(agent->SetDestination({17, 0, 16}));
    Step(1);
    EXPECT_NEAR(Quaternion::Angle(agent->GetTransform().Rotation(), Quaternion::Euler(0, 180, 0)),
                agent->angularSpeed * 0.02f, 0.5f);
    Step(100);
    EXPECT_NEAR(agent->GetTransform().EulerAngles().y, 90.0f, 1.0f);
}

TEST_F(WallLevel, WarpMovesAtOnceOrRefusesFarFromTheMesh) {
    NavMeshAgent* agent = Spawn({5, 0, 5});
    ASSERT_TRUE(agent->SetDestination({15, 0, 5}));
    ASSERT_TRUE(agent->Warp({15, 0.7f, 17}));
    EXPECT_LT(FlatDistance(agent->NextPosition(), {15, 0, 17}), 1e-3f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 2 * settings.cellHeight);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(agent->IsOnNavMesh());

    const Vector3 before = agent->GetTransform().Position();
    EXPECT_FALSE(agent->Warp({60, 0, 60}));
    EXPECT_EQ(agent->GetTransform().Position(), before);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(WallLevel, EnablingAttachesAtTheCurrentPositionOrReportsOffMesh) {
    NavMeshAgent* agent = Spawn({5, 0, 5});
    ASSERT_TRUE(agent->SetDestination({15, 0, 5}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    // Moved while off (a fall, a carry): enabling attaches at the new place and snaps down onto the mesh.
    agent->GetTransform().SetPosition({16, 0.8f, 18});
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {16, 0, 18}), 1e-3f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 2 * settings.cellHeight);
    EXPECT_TRUE(agent->SetDestination({2, 0, 18}));

    // A copy attaches at its own place.
    SceneObject* copy = Instantiate(agent->Owner(), Vector3{4, 0, 4}, Quaternion::identity);
    auto* copied = copy->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(copied->IsOnNavMesh());
    EXPECT_FALSE(copied->HasPath());
    EXPECT_LT(FlatDistance(copied->NextPosition(), {4, 0, 4}), 1e-3f);

    Log::Capture log;
    NavMeshAgent* far = Spawn({60, 0, 60}, "stray");
    EXPECT_FALSE(far->IsOnNavMesh());
    EXPECT_FALSE(far->SetDestination({5, 0, 5}));
    EXPECT_TRUE(log.ContainsPart("\"stray\" is not close enough"));
    EXPECT_EQ(far->GetTransform().Position(), (Vector3{60, 0, 60}));
}

TEST_F(WallLevel, TransformMovedFromOutsideResyncsAndReplans) {
    NavMeshAgent* agent = Spawn({3, 0, 16});
    const Vector3 goal{17, 0, 17};
    ASSERT_TRUE(agent->SetDestination(goal));
    Step(10);
    agent->GetTransform().SetPosition({15, 0, 1});
    Step(1);
    // One frame of walking from the new place, not from the old one.
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {15, 0, 1}), agent->speed * 0.02f + 1e-3f);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 10.0f));
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), goal), 0.05f);
}

using EmptyLevel = vs::test::NavTest;

TEST_F(EmptyLevel, AgentsEnabledBeforeAnyMeshAttachWhenOneArrives) {
    NavMeshAgent* agent = Spawn({5, 0.3f, 5});
    EXPECT_FALSE(agent->IsOnNavMesh());
    Build({Floor(0, 0, 10, 10)});
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 2 * settings.cellHeight);
}

TEST_F(WallLevel, SameRunsGiveTheSamePositions) {
    auto run = [&] {
        NavMeshAgent* a = Spawn({3, 0, 3});
        NavMeshAgent* b = Spawn({17, 0, 17});
        a->SetDestination({17, 0, 3});
        b->SetDestination({3, 0, 10});
        Step(150);
        const Vector3 pa = a->GetTransform().Position();
        const Vector3 pb = b->GetTransform().Position();
        DestroyImmediate(&a->Owner());
        DestroyImmediate(&b->Owner());
        return std::vector<float>{pa.x, pa.y, pa.z, pb.x, pb.y, pb.z};
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

// A rebuild swapped in under a walking agent: once the wall is gone the partial path becomes complete, and the
// agent never leaves the mesh or jumps on the way. Either a local data set over the wall, or a patch of the
// surface's own tiles.
class LocalRebuildTest : public DividedLevel, public testing::WithParamInterface<NavMeshUpdateMode> {};

TEST_P(LocalRebuildTest, RemovedWallOpensANewPathWhileTheAgentWalks) {
    auto surface = Build({floor, wall});
    NavMeshAgent* agent = Spawn({3, 0, 15});
    const Vector3 goal{17, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    ASSERT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
    Step(25);
    ASSERT_TRUE(agent->HasPath());

    const Bounds box(Vector3{10, 1, 10}, Vector3{4, 4, 20});
    const NavTileRange touched = NavMeshBuilder::TilesTouching(settings, box);
    const NavTileRange all = NavMeshBuilder::TilesTouching(settings, surface->GetBounds());
    std::vector<uint64_t> before;
    for (int z = all.z0; z <= all.z1; ++z)
        for (int x = all.x0; x <= all.x1; ++x) before.push_back(world->TileStamp(x, z));

    NavMeshBuildOperation op;
    if (GetParam() == NavMeshUpdateMode::ReplaceAll) {
        auto local = std::make_shared<NavMeshData>(settings);
        ASSERT_TRUE(world->AddData(local));
        op = world->UpdateDataAsync(local, {floor}, box);
    } else {
        op = world->UpdateDataAsync(surface, {floor}, box, NavMeshUpdateMode::TilesInBounds);
    }
    Vector3 last = agent->GetTransform().Position();
    float longestStep = 0.0f;
    bool leftMesh = false;
    auto watch = [&] {
        const Vector3 p = agent->GetTransform().Position();
        longestStep = std::max(longestStep, FlatDistance(p, last));
        last = p;
        leftMesh = leftMesh || !agent->IsOnNavMesh();
    };
    // The agent walks on while the worker builds; the tiles are swapped in at the end of the next frame.
    for (int i = 0; i < 5; ++i) Step(), watch();
    op.WaitUntilBuilt();
    Step();
    watch();
    ASSERT_TRUE(op.IsDone());
    EXPECT_TRUE(op.WasApplied());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_TRUE(agent->HasPath());

    // Only the rebuilt columns have new tiles.
    size_t i = 0;
    for (int z = all.z0; z <= all.z1; ++z)
        for (int x = all.x0; x <= all.x1; ++x, ++i) {
            if (touched.Contains(x, z))
                EXPECT_GT(world->TileStamp(x, z), before[i]) << x << "," << z;
            else
                EXPECT_EQ(world->TileStamp(x, z), before[i]) << x << "," << z;
        }

    EXPECT_TRUE(RunUntil([&] { return !agent->HasPath(); }, 15.0f, watch));
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), goal), 0.05f);
    EXPECT_FALSE(leftMesh);
    EXPECT_LE(longestStep, agent->speed * 0.02f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, LocalRebuildTest,
                         testing::Values(NavMeshUpdateMode::ReplaceAll, NavMeshUpdateMode::TilesInBounds),
                         [](const testing::TestParamInfo<NavMeshUpdateMode>& p) {
                             return p.param == NavMeshUpdateMode::ReplaceAll ? "LocalDataSet" : "SurfacePatch";
                         });

}  // namespace
