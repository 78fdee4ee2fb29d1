// Building and composing navigation data: nearest-point sampling, overlapping data sets (the newest tile wins,
// removal uncovers what it shadowed), asynchronous builds (newest request wins), surfaces gathering sources,
// and the tile grid.
#include <cmath>

#include "engine/core/Objects.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSources.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/engine/nav/NavTestLevel.h"

using namespace engine;
using vs::test::BoxFromTo;
using vs::test::FlatDistance;
using vs::test::Floor;

namespace {

using NavBuildTest = vs::test::NavTest;

/// A wall across the middle of a 20 x 20 floor with a 4 m opening at z in [16, 20].
const NavMeshBuildSource kFloor = Floor(0, 0, 20, 20);
// Starts a metre outside the floor at z = -1, so no walkable strip is left along z = 0 and the
// opening is the only way across.
const NavMeshBuildSource kWall = BoxFromTo({9.5f, 0, -1}, {10.5f, 3, 16});

/// Corners of the path between two floor points on the active world.
size_t CornerCount(const Vector3& from, const Vector3& to) {
    // Returns 0 when no path can be computed, 2 for a straight line (start and end) and more when
    // the path bends. The status is not looked at, so a partial path is counted like a complete
    // one.
    NavMeshPath path;
    if (!NavMesh::CalculatePath(from, to, NavMesh::kAllAreas, path)) return 0;
    return path.corners.size();
}

TEST_F(NavBuildTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
    Build({kFloor, kWall});
    const float top = 0.0f;
    // The third query, x = 9.6, lies inside the wall, 0.1 m behind its left face and 0.9 m from
    // the right one. The nearest walkable point is therefore on the left side.
    const float edge = 9.5f - settings.agentRadius;  // the wall face less the radius
    struct Case {
        Vector3 query;
        float maxDistance;
        bool hit;
        Vector3 expected;
        float tolerance;
    };
    // The first two queries hover 1 m above the floor, so a reach of 2 m finds it and 0.5 m does
    // not. The last one lies on the floor itself, yet a reach of zero is still expected to miss.
    // Misses leave the expected point and tolerance unused.
    const Case cases[] = {
        {{5, 1, 5}, 2.0f, true, {5, top, 5}, 2 * settings.cellHeight},
        {{5, 1, 5}, 0.5f, false, {}, 0},
        {{9.6f, 0, 5}, 3.0f, true, {edge, top, 5}, 2 * settings.cellSize},
        {{50, 0, 50}, 5.0f, false, {}, 0},
        {{5, 0, 5}, 0.0f, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.query) << " within " << c.maxDistance);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.query, hit, c.maxDistance), c.hit);
        // The flag in the result has to agree with the return value on a miss too. The other
        // fields are checked for hits only.
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_LT(Vector3::Distance(hit.position, c.expected), c.tolerance + 1e-4f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.query, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
        // The mask holds one bit, 1 shifted by the area index of the ground that was hit, so it
        // can be tested against an area mask directly.
        EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkable);
    }
}

TEST_F(NavBuildTest, NewestDataSetWinsWhereTheyOverlapAndRemovalUncoversTheOlder) {
    const Vector3 a{5, 0, 5}, b{15, 0, 5};
    // Build also adds its result to the world, so this set and the walled one below lie over the
    // same columns, and the order of adding decides which one paths see.
    auto open = Build({kFloor});
    EXPECT_EQ(CornerCount(a, b), 2u);
    auto walled = Build({kFloor, kWall});
    EXPECT_EQ(world->DataCount(), 2);
    EXPECT_GT(CornerCount(a, b), 2u);  // around the wall, through the opening
    // The set leaves the world but stays alive through the shared pointer, with its back reference
    // to the world cleared. That is what allows it to be added a second time below.
    ASSERT_TRUE(world->RemoveData(walled));
    EXPECT_FALSE(walled->World());
    EXPECT_EQ(CornerCount(a, b), 2u);
    // Added again, it is the newest again.
    ASSERT_TRUE(world->AddData(walled));
    EXPECT_GT(CornerCount(a, b), 2u);
    // Taking away the shadowed older set changes nothing for paths. Only removing the last one
    // leaves no active tiles, and then the path query itself fails and the count is 0.
    ASSERT_TRUE(world->RemoveData(open));
    EXPECT_GT(CornerCount(a, b), 2u);
    ASSERT_TRUE(world->RemoveData(walled));
    EXPECT_EQ(world->ActiveTileCount(), 0);
    EXPECT_EQ(CornerCount(a, b), 0u);
}

TEST_F(NavBuildTest, EmptyColumnsOfANewerBuildHideTheOlderMesh) {
    Build({kFloor});
    // A newer build of the left half from nothing: that part of the floor is gone, the rest stays.
    auto hole = std::make_shared<NavMeshData>(settings);
    ASSERT_TRUE(world->AddData(hole));
    // The box is given as centre and size, so it spans x 0 to 10 and z 0 to 20. With 12.8 m tiles
    // that touches only column 0 along x: x = 3 loses its floor, while x = 18 lies in column 1 and
    // still shows the older mesh.
    ASSERT_TRUE(world->UpdateData(*hole, {}, Bounds({5, 0, 10}, {10, 2, 20})));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 0.5f));
    EXPECT_TRUE(NavMesh::SamplePosition({18, 0, 3}, hit, 0.5f));
}

TEST_F(NavBuildTest, AddingIsRefusedForNullSharedOrOtherGridData) {
    Log::Capture log;
    EXPECT_FALSE(world->AddData(nullptr));
    auto data = Build({kFloor});
    EXPECT_FALSE(world->AddData(data));
    NavMeshBuildSettings other = settings;
    // Half the tile size gives another grid, 6.4 m against 12.8 m, and sets on different grids
    // cannot share tile columns.
    other.tileSize = settings.tileSize / 2;
    auto foreign = NavMeshBuilder::BuildNavMeshData(other, {kFloor});
    EXPECT_FALSE(world->AddData(foreign));
    EXPECT_FALSE(world->SetSettings(other));  // data sets are added
    // None of the refused calls may leave a trace: the one set from Build is still the only one.
    EXPECT_EQ(world->DataCount(), 1);
    EXPECT_TRUE(log.ContainsPart("null data set"));
    EXPECT_TRUE(log.ContainsPart("already added"));
    EXPECT_TRUE(log.ContainsPart("tiles are 6.4 m, the world's 12.8 m"));
    EXPECT_TRUE(log.ContainsPart("settings cannot change"));
}

TEST_F(NavBuildTest, NewestAsynchronousRequestWinsWhateverOrderTheyFinishIn) {
    const Vector3 a{5, 0, 5}, b{15, 0, 5};
    auto data = Build({kFloor});
    const Bounds box = data->GetBounds();
    // Both requests cover the same box, so only one result can stand. They are finished in reverse
    // order below, which would leave the wall in place if the last to finish won instead of the
    // last requested.
    NavMeshBuildOperation first = world->UpdateDataAsync(data, {kFloor, kWall}, box);
    NavMeshBuildOperation second = world->UpdateDataAsync(data, {kFloor}, box);
    EXPECT_EQ(world->PendingBuildCount(), 2);
    EXPECT_FALSE(first.IsDone());
    second.Complete();
    first.Complete();
    EXPECT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_TRUE(second.WasApplied());
    EXPECT_FALSE(first.WasApplied());
    EXPECT_EQ(world->PendingBuildCount(), 0);
    EXPECT_EQ(CornerCount(a, b), 2u);
    // A blocking build overtakes a pending one.
    NavMeshBuildOperation stale = world->UpdateDataAsync(data, {kFloor, kWall}, box);
    // This request is made after the pending one, so it counts as newer although it blocks and is
    // applied first.
    ASSERT_TRUE(world->UpdateData(*data, {kFloor}, box));
    // Waits for the worker only. The frame that follows takes up the finished result, and here
    // drops it as outdated, whereas Complete does both at once.
    stale.WaitUntilBuilt();
    Step();
    EXPECT_TRUE(stale.IsDone());
    EXPECT_FALSE(stale.WasApplied());
    EXPECT_EQ(CornerCount(a, b), 2u);
}

TEST_F(NavBuildTest, AsynchronousBuildCopiesItsSourcesWhenScheduled) {
    auto mesh = std::make_shared<Mesh>();
    // A flat 20 x 20 m quad at y = 0. The corners are ordered so that the edge cross product of
    // each triangle points along +y, which makes the quad face up.
    mesh->SetVertices({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    auto data = std::make_shared<NavMeshData>(settings);
    ASSERT_TRUE(world->AddData(data));
    NavMeshBuildOperation op =
        world->UpdateDataAsync(data, {NavMeshBuildSource::FromMesh(mesh, Matrix4x4::identity)}, mesh->GetBounds());
    // Clearing comes after the request and before the wait, so a build that still read the shared
    // mesh could find no triangles. The bounds were taken while the call was made and are not
    // affected.
    mesh->Clear();  // the worker reads its own copy
    op.WaitUntilBuilt();
    Step();
    ASSERT_TRUE(op.WasApplied());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 10}, hit, 0.5f));
}

TEST_F(NavBuildTest, DroppedDataSetOrWorldLetsPendingBuildsEndQuietly) {
    auto data = std::make_shared<NavMeshData>(settings);
    NavMeshBuildOperation op = world->UpdateDataAsync(data, {kFloor}, BoxFromTo({0, 0, 0}, {20, 1, 20}).WorldBounds());
    // Drops the test's own reference while the build is pending. Completing must still end the
    // operation, just without applying anything.
    data.reset();
    op.Complete();
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.WasApplied());

    auto kept = std::make_shared<NavMeshData>(settings);
    NavMeshBuildOperation orphan = world->UpdateDataAsync(kept, {kFloor}, kFloor.WorldBounds());
    // The reverse of the case above: the data set is still held here, but the world that would
    // take the tiles is gone.
    Engine::Reset();  // the scene and its world go away
    orphan.Complete();
    EXPECT_TRUE(orphan.IsDone());
    EXPECT_FALSE(orphan.WasApplied());
    SceneManager::LoadNow("Test", nullptr);
}

TEST_F(NavBuildTest, TileColumnsFollowTheFixedGrid) {
    const float tw = settings.TileWorldSize();
    struct Case {
        Bounds box;
        NavTileRange expected;
    };
    // A column index is the coordinate divided by the tile width, rounded down, and an upper edge
    // exactly on a border does not count as touching the next column. In the last case x runs from
    // -1.5 to 1.5 tiles, giving columns -2 to 1, and z from -0.5 to 0.5, giving -1 to 0.
    const Case cases[] = {
        {Bounds({tw * 0.5f, 0, tw * 0.5f}, {1, 1, 1}), {0, 0, 0, 0}},
        {Bounds({tw, 0, tw * 0.5f}, {1, 1, 1}), {0, 0, 1, 0}},            // straddles x = tw
        {Bounds({tw * 0.5f, 0, tw * 0.5f}, {tw, 1, tw}), {0, 0, 0, 0}},   // ends exactly on the border
        {Bounds({-1, 0, -1}, {1, 1, 1}), {-1, -1, -1, -1}},              // negative columns
        {Bounds({0, 0, 0}, {tw * 3, 1, tw}), {-2, -1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.box));
        const NavTileRange r = NavMeshBuilder::TilesTouching(settings, c.box);
        EXPECT_EQ(r.x0, c.expected.x0);
        EXPECT_EQ(r.z0, c.expected.z0);
        EXPECT_EQ(r.x1, c.expected.x1);
        EXPECT_EQ(r.z1, c.expected.z1);
    }
    // A floor spanning negative columns joins up across the origin: the path is the straight line.
    Build({Floor(-10, -10, 10, 10)});
    NavMeshPath path;
    // The ends are 16 m apart in x and 13 m in z, so the straight line is about 20.6 m. A seam at
    // x = 0 or z = 0 that failed to connect would make the path longer or partial.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, -7}, {8, 0, 6}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_NEAR(path.Length(), Vector3::Distance({-8, 0, -7}, {8, 0, 6}), 0.05f);
}

TEST_F(NavBuildTest, SettingsAreValidatedAndTheWorldIsRebuiltForThem) {
    NavMeshBuildSettings s;
    EXPECT_EQ(s.Validate(), "");
    s.maxTiles = 1 << 12;
    s.maxPolysPerTile = 1 << 12;  // 24 bits of tile and polygon leave too little salt
    EXPECT_NE(s.Validate(), "");
    // Back to the defaults before each change, so that every rejection comes from a single bad
    // value.
    s = {};
    s.cellSize = 0;
    EXPECT_NE(s.Validate(), "");
    s = {};
    s.tileSize = 32;
    // Accepted because no data set is added yet; with one present the world refuses to change its
    // settings.
    EXPECT_TRUE(world->SetSettings(s));
    EXPECT_EQ(world->Settings().tileSize, 32);
    // A floor three and a half tiles wide: every one of its 4 x 4 columns holds walkable ground.
    const float side = 3.5f * world->Settings().TileWorldSize();
    // Builds with the settings read back from the world, since a set on another tile size would be
    // refused. The last column in each direction is only half covered, from 3 to 3.5 tiles, and
    // still counts as active.
    EXPECT_TRUE(world->AddData(NavMeshBuilder::BuildNavMeshData(world->Settings(), {Floor(0, 0, side, side)})));
    EXPECT_EQ(world->ActiveTileCount(), 4 * 4);
}

TEST_F(NavBuildTest, StepsAndSlopesFollowTheAgentClimbAndSlope) {
    // Three raised blocks beside a floor: one a step below the climb height, one above it, one reached by a
    // ramp steeper than the slope limit.
    const float low = settings.agentClimb * 0.5f;
    const float high = settings.agentClimb * 2.5f;
    std::vector<NavMeshBuildSource> sources = {Floor(0, 0, 30, 10), BoxFromTo({2, 0, 4}, {8, low, 10}),
                                               BoxFromTo({12, 0, 4}, {18, high, 10})};
    Build(sources);
    NavMeshPath up;
    // Start and goal lie on either side of the block's front face at z = 4, the goal on top of it,
    // so a complete path has to climb the step of half the climb height.
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 1}, {5, low, 8}, NavMesh::kAllAreas, up));
    EXPECT_EQ(up.status, NavMeshPathStatus::Complete);
    NavMeshPath tooHigh;
    // An unreachable goal does not make the call fail. The path ends at a reachable point instead,
    // and only the status tells the two outcomes apart.
    ASSERT_TRUE(NavMesh::CalculatePath({15, 0, 1}, {15, high, 8}, NavMesh::kAllAreas, tooHigh));
    EXPECT_EQ(tooHigh.status, NavMeshPathStatus::Partial);
}

TEST_F(NavBuildTest, AreaMasksKeepAgentsOffExcludedAreas) {
    // A strip of area 3 across the floor, with a detour around its end.
    NavMeshBuildSource strip = BoxFromTo({9, -1, -1}, {11, 0.05f, 16});
    // The strip stays walkable, its top just 5 cm above the floor, so its area is all that can
    // keep a path off it.
    strip.area = 3;
    Build({kFloor, strip});
    NavMeshPath any, avoiding;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 5}, {15, 0, 5}, NavMesh::kAllAreas, any));
    // Clearing bit 3 forbids the strip. The way round its end at z = 16 takes about 11.7 m up, 2 m
    // across and 11.7 m down, some 25 m against 10 m straight over.
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 5}, {15, 0, 5}, NavMesh::kAllAreas & ~(1 << 3), avoiding));
    EXPECT_EQ(any.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(avoiding.status, NavMeshPathStatus::Complete);
    EXPECT_NEAR(any.Length(), 10.0f, 0.1f);
    EXPECT_GT(avoiding.Length(), 20.0f);  // up past z = 16 and back
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({10, 0, 5}, hit, 0.5f));
    EXPECT_EQ(hit.mask, 1 << 3);
}

// ---- surfaces and collectors ----

TEST_F(NavBuildTest, SurfaceBuildsFromSourceComponentsOnItsLayersAndKeepsItsDataWhileEnabled) {
    SceneObject* ground = SceneObject::Create("ground");
    auto* g = ground->AddComponent<NavMeshSource>();
    // One metre thick and centred at y = -0.5, so the top lies at y = 0 and covers 0 to 20 in x
    // and z.
    g->size = {20, 1, 20};
    ground->transform.SetPosition({10, -0.5f, 10});
    SceneObject* blocker = SceneObject::Create("blocker");
    blocker->layer = 5;
    auto* wall = blocker->AddComponent<NavMeshSource>();
    // Together with the position below this is the same box as kWall: x 9.5 to 10.5, y 0 to 3 and
    // z -1 to 16. The corner counts therefore mean the same as in the tests above.
    wall->size = {1, 3, 17};
    blocker->transform.SetPosition({10, 1.5f, 7.5f});

    NavMeshSurface* surface = SceneObject::Create("surface")->AddComponent<NavMeshSurface>();
    surface->layerMask = Layers::kAll & ~(1u << 5);
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(surface->Data());
    EXPECT_TRUE(world->HasData(*surface->Data()));
    EXPECT_EQ(CornerCount({5, 0, 5}, {15, 0, 5}), 2u);  // layer 5 left out

    surface->layerMask = Layers::kAll;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(world->DataCount(), 1);  // rebuilt in place
    EXPECT_GT(CornerCount({5, 0, 5}, {15, 0, 5}), 2u);

    // Disabling takes the data set out of the world, and enabling brings one back with no build
    // call in between.
    surface->SetEnabled(false);
    EXPECT_EQ(world->DataCount(), 0);
    surface->SetEnabled(true);
    EXPECT_EQ(world->DataCount(), 1);

    // Disabled sources are not gathered.
    wall->SetEnabled(false);
    // The world keeps the old mesh until the operation completes, so the path is checked only
    // after that.
    NavMeshBuildOperation op = surface->UpdateNavMesh();
    op.Complete();
    EXPECT_TRUE(op.WasApplied());
    EXPECT_EQ(CornerCount({5, 0, 5}, {15, 0, 5}), 2u);
}

TEST_F(NavBuildTest, SurfaceLocalUpdateRebuildsOnlyTheBoxColumns) {
    SceneObject* ground = SceneObject::Create("ground");
    auto* g = ground->AddComponent<NavMeshSource>();
    g->size = {40, 1, 40};
    ground->transform.SetPosition({20, -0.5f, 20});
    NavMeshSurface* surface = SceneObject::Create("surface")->AddComponent<NavMeshSurface>();
    ASSERT_TRUE(surface->BuildNavMesh());
    const int tiles = surface->Data()->TileCount();
    // With 12.8 m tiles column (2, 2) starts at 25.6 m, well away from the block, which spans 4 to
    // 6 m inside column (0, 0).
    const uint64_t farStamp = world->TileStamp(2, 2);
    const uint64_t nearStamp = world->TileStamp(0, 0);
    // Makes sure that the far column has a real stamp, or the later comparison could hold without
    // any tile there.
    ASSERT_GT(farStamp, 0u);

    SceneObject* block = SceneObject::Create("block");
    block->AddComponent<NavMeshSource>()->size = {2, 2, 2};
    block->transform.SetPosition({5, 1, 5});
    NavMeshBuildOperation op = surface->UpdateNavMesh(Bounds({5, 1, 5}, {2, 2, 2}));
    op.Complete();
    ASSERT_TRUE(op.WasApplied());
    // The rebuilt tile replaces the old one in the same set, so the count does not grow.
    EXPECT_EQ(surface->Data()->TileCount(), tiles);
    EXPECT_EQ(world->TileStamp(2, 2), farStamp);
    EXPECT_GT(world->TileStamp(0, 0), nearStamp);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 3.0f));
    // The query is the centre of the block's base. The nearest floor is half a block, 1 m, plus
    // the agent radius away, less two cells of rounding.
    EXPECT_GT(FlatDistance(hit.position, {5, 0, 5}), 1.0f + settings.agentRadius - 2 * settings.cellSize);
}

TEST_F(NavBuildTest, RegisteredCollectorsAddTheirSourcesAndVolumeSurfacesClipToTheirBox) {
    int calls = 0;
    // The collector captures the local counter by reference, so it must be unregistered before
    // this test returns.
    NavMeshSources::Register("test floor", [&](Scene&, const NavMeshCollectSettings& s,
                                               std::vector<NavMeshBuildSource>& out) {
        ++calls;
        EXPECT_EQ(s.geometry, NavMeshCollectGeometry::PhysicsColliders);
        // A failed assertion leaves only the lambda, so the floor would not be added and the
        // checks further down would fail as well.
        ASSERT_TRUE(s.bounds.has_value());
        out.push_back(kFloor);
    });
    NavMeshSurface* surface = SceneObject::Create("surface")->AddComponent<NavMeshSurface>();
    surface->useGeometry = NavMeshCollectGeometry::PhysicsColliders;
    surface->collectObjects = NavMeshCollectObjects::Volume;
    surface->GetTransform().SetPosition({5, 0, 5});
    // The volume is centred on the surface's position and spans 1 to 9 m in x and z. That is
    // column (0, 0) alone, although the collector hands over the whole 20 m floor, so x = 18 has
    // no mesh.
    surface->size = {8, 4, 8};
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshSources::Unregister("test floor");
    EXPECT_FALSE(NavMeshSources::IsRegistered("test floor"));
    EXPECT_EQ(calls, 1);
    // Only the columns of the volume were built.
    EXPECT_EQ(surface->Data()->TileCount(), NavMeshBuilder::TilesTouching(settings, Bounds({5, 0, 5}, {8, 4, 8})).Count());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({18, 0, 18}, hit, 0.5f));
}

TEST_F(NavBuildTest, MeshSourcesBuildLikeTheBoxesTheyDescribe) {
    // The engine's unit cube scaled into a floor gives the same walkable top as a box source.
    NavMeshBuildSource cube = NavMeshBuildSource::FromMesh(
        Mesh::Cube(), Matrix4x4::TRS({10, -0.5f, 10}, Quaternion::identity, {20, 1, 20}));
    // Both sets are built on their own and never added to the world, so neither can shadow the
    // other and their counts compare directly.
    auto fromMesh = NavMeshBuilder::BuildNavMeshData(settings, {cube});
    auto fromBox = NavMeshBuilder::BuildNavMeshData(settings, {kFloor});
    ASSERT_TRUE(fromMesh && fromBox);
    EXPECT_EQ(fromMesh->TileCount(), fromBox->TileCount());
    EXPECT_EQ(fromMesh->PolygonCount(), fromBox->PolygonCount());
    // Two empty builds would also have equal counts, so at least one polygon is required.
    EXPECT_GT(fromMesh->PolygonCount(), 0);
}

}  // namespace
