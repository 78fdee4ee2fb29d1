// The whole engine on one page: a destructible voxel building from the package stands on physics ground, three
// hits carve it (the voxels go on worker jobs, fragments fly, loose pieces fall), frames step the physics, and a
// screenshot shows the result. It doubles as a smoke test: it exits non-zero when the building lost no voxels or
// the picture could not be written.
//
//   carve_demo [screenshot.png]
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/Objects.h"
#include "engine/core/Paths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "voxel/shardel/VoxelObject.h"

using namespace engine;

namespace {

void BuildScene(Scene& scene) {
    SceneObject* ground = scene.CreateObject("Ground");
    ground->tag = "ground";
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->transform.SetLocalScale({60, 1, 60});
    ground->AddComponent<MeshFilter>(Mesh::Cube());
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.4f, 0.6f, 0.35f)));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3::one);

    SceneObject* building = scene.CreateObject("Building");
    building->tag = "small building";
    building->transform.SetPosition({-4, 0, 6});
    auto* voxels = building->AddComponent<Shardel::VoxelObject>();
    voxels->path = "building.vox";
    voxels->objectScale = 0.5f;
    voxels->destructible = true;
    voxels->collapse = true;
    voxels->destructionType = Shardel::VoxelObject::DestructionType::FragmentationRemoval;

    SceneObject* sun = scene.CreateObject("Sun");
    sun->transform.SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    SceneObject* eye = scene.CreateObject("Camera");
    eye->tag = "MainCamera";
    eye->transform.SetPosition({2, 6, 26});
    eye->transform.LookAt(Vector3(0, 4, 4));
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.75f, 0.95f);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string shot = argc > 1 ? argv[1] : "carve.png";
    Paths::SetAssets(VS_ASSETS_DIR);
    GraphicsSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.headless = true;
    if (!Graphics::Init(settings)) return 1;

    SceneManager::LoadNow("Carve", BuildScene);
    Engine::Frames(30, 1.0f / 60);  // the first mesh comes from worker jobs

    auto* building = FindObjectOfType<Shardel::VoxelObject>();
    const int before = building ? building->GetVoxelCount() : 0;
    const Vector3 hits[] = {{0, 3, 6}, {1, 6, 6}, {-1, 1.5f, 6}};
    for (const Vector3& point : hits) {
        if (building) building->ComputeCollision(3.0f, point, Vector3::back, -1);
        Engine::Frames(20, 1.0f / 60);
    }
    Engine::Frames(60, 1.0f / 60);
    const int after = building ? building->GetVoxelCount() : 0;

    const bool saved = Graphics::SaveScreenshot(shot);
    Log::Info("carve_demo: {0} voxels before the hits, {1} after; screenshot {2}", before, after, shot);
    Engine::Reset();
    Graphics::Shutdown();
    return (saved && after < before) ? 0 : 2;
}
