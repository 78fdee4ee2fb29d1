// A box collider added at run time fits the mesh its object's MeshFilter holds (the lookup the rendering module
// installs), and the physics world simulates the fitted box.
#include <memory>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

/// The unit cube stretched to `size` and moved to `center` (bounds recalculated from the vertices).
std::shared_ptr<Mesh> Block(Vector3 center, Vector3 size) {
    std::shared_ptr<Mesh> cube = Mesh::Cube();
    std::vector<Vector3> vertices;
    for (const Vector3& v : cube->Vertices()) vertices.push_back(center + Vector3::Scale(v, size));
    auto mesh = std::make_shared<Mesh>("Block");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(cube->Indices());
    mesh->RecalculateBounds();
    return mesh;
}

enum class Holder { None, NoMesh, EmptyMesh, Block };

struct FitCase {
    const char* name;
    Holder holder;
    Vector3 center;  ///< expected collider centre, local metres
    Vector3 size;    ///< expected collider size, local metres
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class BoxFit : public vs::test::EngineTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BoxFit, NewBoxTakesTheBoundsOfTheDrawnMesh) {
    const FitCase& c = GetParam();
    SceneObject* o = SceneObject::Create("Prop");
    o->transform.SetPosition({10, 0, 0});
    if (c.holder != Holder::None) {
        auto* filter = o->AddComponent<MeshFilter>();
        if (c.holder == Holder::EmptyMesh) filter->mesh = std::make_shared<Mesh>("Empty");
        if (c.holder == Holder::Block) filter->mesh = Block({1, 2, 3}, {2, 4, 6});
        o->AddComponent<MeshRenderer>();
    }
    auto* box = o->AddComponent<BoxCollider>();
    EXPECT_EQ(box->Center(), c.center);
    EXPECT_EQ(box->Size(), c.size);
    // The world simulates that box: a ray down the middle meets its top face.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0) + c.center + Vector3(0, 50, 0), Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, c.center.y + c.size.y / 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Glue, BoxFit,
                         ::testing::Values(FitCase{"mesh", Holder::Block, {1, 2, 3}, {2, 4, 6}},
                                           FitCase{"no_filter", Holder::None, {0, 0, 0}, {1, 1, 1}},
                                           FitCase{"filter_without_mesh", Holder::NoMesh, {0, 0, 0}, {1, 1, 1}},
                                           FitCase{"empty_mesh", Holder::EmptyMesh, {0, 0, 0}, {1, 1, 1}}),
                         [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

}  // namespace
