// Mesh colliders (triangles and hulls), the background bake and its hand-over, boxes fitted to meshes.
#include <memory>

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/MeshBaker.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/detail/BakeCache.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

// Checks mesh colliders as one-sided triangle surfaces and as solid hulls, and the cache that
// supplies their baked shapes. MeshObject and Grid build the scenes; the tests then raycast,
// overlap or step. A bake is looked up by mesh id, mesh version and the convex flag, and may be
// made by the collider, a job or the test itself. The bake cache and the box's mesh lookup are
// shared by the whole process, so TearDown resets both before the engine goes down, or one test
// would leak into the next.
class MeshTest : public PhysicsTest {
protected:
    void TearDown() override {
        MeshBaker::ClearCache();
        BoxCollider::SetMeshLookup(nullptr);
        PhysicsTest::TearDown();
    }
    static SceneObject* MeshObject(const std::string& name, const Vector3& position, std::shared_ptr<Mesh> mesh,
                                   bool convex, float mass = 0) {
        SceneObject* o = Make(name, position);
        auto* mc = o->AddComponent<MeshCollider>();
        // The convex flag is set before the mesh, so it is already in place when the mesh arrives.
        // A mass of 0 leaves the object without a rigid body.
        mc->SetConvex(convex);
        mc->SetSharedMesh(std::move(mesh));
        if (mass > 0) o->AddComponent<Rigidbody>()->SetMass(mass);
        return o;
    }
    /// A flat grid of quads, `n` by `n`, one metre each, facing up.
    static std::shared_ptr<Mesh> Grid(int n) {
        auto mesh = std::make_shared<Mesh>("Grid");
        std::vector<Vector3> v;
        std::vector<uint32_t> idx;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) v.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // Vertices are stored row by row, n + 1 to a row, so c is the vertex one row
                // beyond a. For n = 2 the quad at x = 1, z = 1 has a = 4, b = 5, c = 7 and d = 8.
                uint32_t a = static_cast<uint32_t>(z * (n + 1) + x), b = a + 1, c = a + static_cast<uint32_t>(n + 1),
                         d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});  // clockwise seen from above
            }
        mesh->SetIndexFormat(IndexFormat::UInt32);
        mesh->SetVertices(v);
        mesh->SetTriangles(idx);
        mesh->RecalculateBounds();
        return mesh;
    }
};

TEST_F(MeshTest, TriangleMeshIsAOneSidedSurface) {
    SceneObject* o = MeshObject("Crate", {0, 0, 0}, Mesh::Cube(), false);
    // Scaling the unit cube by 2 puts its faces at 1 and -1, so the ray from y = 5 travels 4 m.
    o->transform.SetLocalScale({2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    ASSERT_TRUE(Physics::Raycast({-5, 0.3f, 0.2f}, Vector3::right, hit));
    EXPECT_NEAR(hit.point.x, -1, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    // From inside, the faces are seen from behind.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::up));
    // Overlaps find the surface, not the volume.
    EXPECT_EQ(Physics::OverlapSphere({0, 1.2f, 0}, 0.25f).size(), 1u);
    // The sphere lies wholly inside, 0.5 m short of the faces, and so touches no triangle; the one
    // above reaches down to 0.95 and crosses the top face.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.5f).empty());
    EXPECT_EQ(Physics::OverlapBox({0.9f, 0, 0}, {0.2f, 0.2f, 0.2f}).size(), 1u);
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}).empty());
}

TEST_F(MeshTest, ConvexHullIsSolid) {
    MeshObject("Hull", {0, 0, 0}, Mesh::Cube(), true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::up));  // starts inside
    // The same kind of query at the centre of the triangle cube finds nothing; a hull counts its
    // inside as well.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -3}, Vector3::forward, hit));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
}

TEST_F(MeshTest, DynamicBodiesUseTheHullAndRestOnTriangleGround) {
    // The capture must exist before the rock is made, so that the warning is caught whenever it is
    // logged.
    Log::Capture log;
    SceneObject* ground = MeshObject("Ground", {-10, 0, -10}, Grid(20), false);
    (void)ground;
    // The rock comes down across several triangle edges, including the grid lines at x = 0 and z =
    // 0. Its x must stay at 0.3, which shows that the seams do not push it sideways.
    SceneObject* rock = MeshObject("Rock", {0.3f, 2, 0.4f}, Mesh::Cube(), false, 1);
    Step(100);
    EXPECT_TRUE(log.ContainsPart("MeshCollider on 'Rock': a dynamic body uses the convex hull"));
    EXPECT_NEAR(rock->transform.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rock->transform.Position().x, 0.3f, 0.01f);
}

TEST_F(MeshTest, KinematicBodiesKeepTriangles) {
    SceneObject* o = MeshObject("Building", {0, 0, 0}, Mesh::Cube(), false, 1);
    o->GetComponent<Rigidbody>()->SetKinematic(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::up));  // triangles: one-sided
    // The same collider changes from triangles to a hull without its mesh being set again, and the
    // query sees the change with no step in between.
    o->GetComponent<Rigidbody>()->SetKinematic(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).size() == 1u);  // hull: solid
}

TEST_F(MeshTest, DegenerateMeshesAreRefused) {
    Log::Capture log;
    // All the vertices lie in one plane, so they enclose no volume for a hull. The same grid is
    // fine as triangles.
    auto flat = Grid(2);
    SceneObject* a = MeshObject("FlatHull", {0, 0, 0}, flat, true);
    auto broken = std::make_shared<Mesh>("Broken");
    broken->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    broken->SetIndexFormat(IndexFormat::UInt32);
    // Index 7 is out of range, as the mesh has only vertices 0 to 2.
    broken->SetTriangles({0, 1, 7});
    SceneObject* b = MeshObject("Broken", {5, 0, 0}, broken, false);
    SceneObject* c = MeshObject("Empty", {9, 0, 0}, std::make_shared<Mesh>("Empty"), false);
    Step();
    EXPECT_FALSE(a->GetComponent<MeshCollider>()->HasShape());
    EXPECT_FALSE(b->GetComponent<MeshCollider>()->HasShape());
    EXPECT_FALSE(c->GetComponent<MeshCollider>()->HasShape());
    EXPECT_TRUE(log.ContainsPart("MeshCollider on 'FlatHull' has no shape"));
    EXPECT_TRUE(log.ContainsPart("MeshCollider on 'Broken' has no shape"));
    EXPECT_TRUE(log.ContainsPart("MeshCollider on 'Empty' has no shape"));
}

TEST_F(MeshTest, BakedMeshIsHitOnlyAfterHandOver) {
    auto mesh = Grid(8);
    detail::BakeKey key{mesh->Id(), mesh->Version(), false};
    auto& cache = detail::BakeCache::Instance();
    // Claims the bake before the collider exists, so the collider finds it in progress and waits
    // rather than having a shape at once.
    ASSERT_TRUE(cache.BeginBake(key));  // a bake of this mesh is running

    SceneObject* floor = MeshObject("Floor", {0, 0, 0}, mesh, false);
    auto* collider = floor->GetComponent<MeshCollider>();
    Step(3);
    EXPECT_FALSE(collider->HasShape());
    EXPECT_FALSE(Physics::Raycast({4, 5, 4}, Vector3::down));

    std::string error;
    // Must be built with the same convex flag as the key, since the cache entry is found by that
    // key.
    auto data = detail::BakedMesh::Build(mesh->Vertices(), mesh->Indices(), false, error);
    ASSERT_TRUE(data) << error;
    cache.EndBake(key, data);  // the bake finishes; the world hands it over at its next flush
    RaycastHit hit;
    // Nothing steps here: the query itself brings in the finished bake, which is why HasShape is
    // checked after it. The ray also comes down on a vertex shared by several triangles and must
    // not slip between them.
    ASSERT_TRUE(Physics::Raycast({4, 5, 4}, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
    EXPECT_TRUE(collider->HasShape());
}

TEST_F(MeshTest, BakeCacheDropsOnlyUnusedEntriesOldestFirst) {
    auto& cache = detail::BakeCache::Instance();
    cache.Clear();
    auto mesh = Grid(2);
    std::string error;
    // Keys far from any real mesh id. The first ones stay held, as by colliders, and must survive every trim.
    constexpr uint64_t kBase = 1ull << 60;
    // Must stay below the cache's limit, because held entries cannot be dropped and the size check
    // in the loop would then fail.
    constexpr int kHeld = 40;
    const int total = static_cast<int>(detail::BakeCache::kMaxEntries) * 3;
    std::vector<std::shared_ptr<const detail::BakedMesh>> held;
    for (int i = 0; i < total; ++i) {
        const detail::BakeKey key{kBase + static_cast<uint64_t>(i), 0, false};
        ASSERT_TRUE(cache.BeginBake(key));
        // Builds a separate shape for each key. With one shared shape, holding it for the first
        // keys would keep every entry in use.
        auto copy = detail::BakedMesh::Build(mesh->Vertices(), mesh->Indices(), false, error);
        ASSERT_TRUE(copy) << error;
        // Has to come before EndBake, which is given the pointer by move and leaves copy empty.
        if (i < kHeld) held.push_back(copy);
        cache.EndBake(key, std::move(copy));
        // Allows one entry above the limit while the cache trims itself.
        ASSERT_LE(cache.Size(), static_cast<int>(detail::BakeCache::kMaxEntries) + 1);
    }
    for (int i = 0; i < kHeld; ++i) EXPECT_TRUE(cache.Find({kBase + static_cast<uint64_t>(i), 0, false})) << i;
    // Keys 0 to 39 above kBase are held, so number 40 is the oldest that may be dropped.
    EXPECT_FALSE(cache.Find({kBase + kHeld, 0, false})) << "the oldest unused entry went first";
    EXPECT_TRUE(cache.Find({kBase + static_cast<uint64_t>(total - 1), 0, false})) << "the newest stays";
    cache.Clear();
}

TEST_F(MeshTest, BakeOnAWorkerIsUsedByTheCollider) {
    auto mesh = Grid(16);
    JobHandle job = MeshBaker::BakeAsync(mesh, false);
    job.Complete();
    EXPECT_TRUE(MeshBaker::IsBaked(*mesh, false));
    // Triangles and hull are baked separately, so having one says nothing about the other.
    EXPECT_FALSE(MeshBaker::IsBaked(*mesh, true));

    // A game job may call Bake itself.
    auto other = Mesh::Cube();
    // The job captures the shared pointer by value and so keeps the mesh alive while it runs.
    JobSystem::Schedule([other] { MeshBaker::Bake(*other, true); }).Complete();
    EXPECT_TRUE(MeshBaker::IsBaked(*other, true));

    MeshObject("Floor", {0, 0, 0}, mesh, false);
    MeshObject("Block", {3, 3, 3}, other, true);
    EXPECT_TRUE(Physics::Raycast({8, 5, 8}, Vector3::down));
    EXPECT_EQ(Physics::OverlapSphere({3, 3, 3}, 0.1f).size(), 1u);
}

TEST_F(MeshTest, NewBoxFitsItsObjectsMesh) {
    auto mesh = Grid(4);  // bounds: centre (2, 0, 2), size (4, 0, 4)
    SceneObject* holder = Make("Holder", {0, 0, 0});
    // Has to be installed before the box is added, since the box is fitted at that moment. Any
    // object other than the holder gets no mesh and keeps the unit size.
    BoxCollider::SetMeshLookup([mesh, h = Ref<SceneObject>(holder)](const SceneObject& o) {
        return &o == h.Get() ? mesh : nullptr;
    });
    auto* fitted = holder->AddComponent<BoxCollider>();
    EXPECT_EQ(fitted->Center(), Vector3(2, 0, 2));
    // A flat mesh gives a box of zero height; no thickness is added.
    EXPECT_EQ(fitted->Size(), Vector3(4, 0, 4));
    auto* plain = Make("Plain", {0, 0, 0})->AddComponent<BoxCollider>();
    EXPECT_EQ(plain->Size(), Vector3::one);
    // A copy keeps the copied size rather than fitting again.
    fitted->SetSize({1, 2, 3});
    // The lookup knows only the holder, so a copy that was fitted again would not come out as (1,
    // 2, 3).
    SceneObject* copy = Instantiate(*holder);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->Size(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace vs::test
