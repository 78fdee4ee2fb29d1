// The collectors over render meshes and colliders: a surface built from plain scene objects (a ground and a wall
// with two gaps, each plugged by another kind of shape) leads around the wall, and the objects a collector
// must leave out (triggers, disabled parts, other layers, the other kind of geometry) would cut the way if taken.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSceneCollectors.h"
#include "engine/nav/NavMeshSources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/nav/NavTestLevel.h"

using namespace engine;

namespace engine {
void PrintTo(NavMeshCollectGeometry g, std::ostream* os) {
    *os << (g == NavMeshCollectGeometry::PhysicsColliders ? "colliders" : "render meshes");
}
}  // namespace engine

namespace {

constexpr int kHiddenLayer = 5;  ///< left out by the surface's layer mask

/// One mesh of axis-aligned blocks, each given by its minimum and maximum corners.
std::shared_ptr<Mesh> Blocks(const std::vector<std::pair<Vector3, Vector3>>& boxes) {
    const std::shared_ptr<Mesh> cube = Mesh::Cube();
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    for (const auto& [lo, hi] : boxes) {
        const auto first = static_cast<uint32_t>(vertices.size());
        for (const Vector3& v : cube->Vertices()) vertices.push_back((lo + hi) * 0.5f + Vector3::Scale(v, hi - lo));
        for (uint32_t i : cube->Indices()) indices.push_back(first + i);
    }
    auto mesh = std::make_shared<Mesh>("Blocks");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

/// An object scaled to `size` at `center`, drawn as a cube and/or carrying a unit box collider.
SceneObject* Slab(const char* name, Vector3 center, Vector3 size, bool collider, bool drawn) {
    SceneObject* o = SceneObject::Create(name);
    o->transform.SetPosition(center);
    o->transform.SetLocalScale(size);
    if (drawn) {
        o->AddComponent<MeshFilter>(Mesh::Cube());
        o->AddComponent<MeshRenderer>();
    }
    if (collider) o->AddComponent<BoxCollider>();
    return o;
}

class SceneCollectors : public vs::test::NavTest, public ::testing::WithParamInterface<NavMeshCollectGeometry> {
protected:
    bool Colliders() const { return GetParam() == NavMeshCollectGeometry::PhysicsColliders; }

    /// A 30 x 30 m ground (top at y = 0) and, across it at z = 0, a 2 m high wall over x in [-10, 10] with gaps at
    /// x in [-2, 2] and [3, 9], each plugged exactly (a smaller plug would leave a way through). Built from this
    /// test's kind of geometry only.
    void BuildLevel() {
        Slab("Ground", {0, -0.5f, 0}, {30, 1, 30}, Colliders(), !Colliders());
        const std::shared_ptr<Mesh> wall = Blocks({{{-10, 0, -0.25f}, {-2, 2, 0.25f}},
                                                   {{2, 0, -0.25f}, {3, 2, 0.25f}},
                                                   {{9, 0, -0.25f}, {10, 2, 0.25f}}});
        SceneObject* w = SceneObject::Create("Wall");
        if (Colliders()) {
            w->AddComponent<MeshCollider>()->SetSharedMesh(wall);
            // A sphere whose radius scales by the largest axis (1 x 2 = 2 m), and a capsule along its local z
            // turned to lie along x (6 m long).
            SceneObject* ball = SceneObject::Create("Ball");
            ball->transform.SetPosition({0, 2, 0});
            ball->transform.SetLocalScale({0.5f, 2, 1});
            ball->AddComponent<SphereCollider>()->SetRadius(1);
            SceneObject* log = SceneObject::Create("Log");
            log->transform.SetPosition({6, 0.5f, 0});
            log->transform.SetEulerAngles({0, 90, 0});
            auto* capsule = log->AddComponent<CapsuleCollider>();
            capsule->SetDirection(2);
            capsule->SetRadius(0.5f);
            capsule->SetHeight(6);
        } else {
            w->AddComponent<MeshFilter>(wall);
            w->AddComponent<MeshRenderer>();
            Slab("Plug", {0, 2, 0}, {4, 4, 4}, false, true);
            Slab("Plug", {6, 0.5f, 0}, {6, 1, 1}, false, true);
        }
    }

    /// Full-width slabs at z = -2.5, between the start and the wall, that this test's collector must leave out.
    void BuildDecoys() {
        const Vector3 at{0, 1, -2.5f}, size{34, 2, 0.5f};
        Slab("Other kind", at, size, !Colliders(), Colliders());
        SceneObject* hidden = Slab("Hidden layer", at, size, true, true);
        hidden->layer = kHiddenLayer;
        if (Colliders()) {
            Slab("Trigger", at, size, true, false)->GetComponent<BoxCollider>()->SetTrigger(true);
            Slab("Disabled", at, size, true, false)->GetComponent<BoxCollider>()->SetEnabled(false);
        } else {
            Slab("Renderer off", at, size, false, true)->GetComponent<MeshRenderer>()->SetEnabled(false);
            SceneObject* bare = SceneObject::Create("No renderer");
            bare->transform.SetPosition(at);
            bare->transform.SetLocalScale(size);
            bare->AddComponent<MeshFilter>(Mesh::Cube());
        }
    }

    NavMeshSurface* Surface() {
        auto* surface = SceneObject::Create("Surface")->AddComponent<NavMeshSurface>();
        surface->useGeometry = GetParam();
        surface->layerMask = Layers::kAll & ~(1u << kHiddenLayer);
        return surface;
    }
};

TEST_P(SceneCollectors, SurfaceFromTheSceneLeadsAroundTheWall) {
    BuildLevel();
    BuildDecoys();
    EXPECT_TRUE(NavMeshSources::IsRegistered(NavSceneCollectors::kRenderMeshes));
    EXPECT_TRUE(NavMeshSources::IsRegistered(NavSceneCollectors::kColliders));
    ASSERT_TRUE(Surface()->BuildNavMesh());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << "a decoy was collected";
    // Around an end of the wall (x = +-10) at least; through the gap at x in [3, 9] it would be under 2 * sqrt(6² + 5²).
    EXPECT_GT(path.Length(), 2 * std::sqrt(10.0f * 10.0f + 5.0f * 5.0f));
    float widest = 0;
    for (const Vector3& c : path.corners) widest = std::max(widest, std::fabs(c.x));
    EXPECT_GE(widest, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Nav, SceneCollectors,
                         ::testing::Values(NavMeshCollectGeometry::PhysicsColliders,
                                           NavMeshCollectGeometry::RenderMeshes),
                         [](const ::testing::TestParamInfo<NavMeshCollectGeometry>& p) {
                             return p.param == NavMeshCollectGeometry::PhysicsColliders ? std::string("colliders")
                                                                                        : std::string("render_meshes");
                         });

}  // namespace
