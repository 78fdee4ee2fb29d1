#include "content/MapScene.h"

#include <string>

#include "content/SceneNames.h"
#include "content/UiKit.h"
#include "engine/core/Mesh.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "monetization/MapAdsManager.h"
#include "monetization/PlayTimeReporter.h"
#include "world/player/MobsController.h"
#include "world/ui/SceneSwitcher.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

/// What differs between the maps.
struct MapOptions {
    std::string displayName;
    Color groundColor;
    Color skyColor;
    float groundSize;  ///< metres along each side
};

SceneObject* Box(Scene& scene, const std::string& name, Vector3 position, Vector3 scale, Color color) {
    SceneObject* o = scene.CreateObject(name);
    o->transform.SetLocalPosition(position);
    o->transform.SetLocalScale(scale);
    o->AddComponent<MeshFilter>(Mesh::Cube());
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    return o;
}

/// The registry, the scene switcher with the play-time report, and the ad facade.
SceneSwitcher* BuildServices(Scene& scene, const MapOptions& options) {
    scene.CreateObject("MobsController")->AddComponent<MobsController>();
    scene.CreateObject("MapAdsManager")->AddComponent<MapAdsManager>();
    SceneObject* services = scene.CreateObject("SceneSwitcher");
    auto* reporter = services->AddComponent<PlayTimeReporter>();
    reporter->_map_name = options.displayName;
    auto* switcher = services->AddComponent<SceneSwitcher>();
    switcher->play_time_reporter = reporter;
    switcher->map_scenes = MapSceneNames();
    return switcher;
}

void BuildHud(Scene& scene, SceneSwitcher* switcher) {
    SceneObject* canvas = ui::MakeCanvas(scene, "HUD");
    Button* menu = ui::MakeButton(canvas, "Menu Button", Place::At({0, 1}, {140, 56}, {90, -45}), "Menu",
                                  Color(0.22f, 0.3f, 0.5f, 1), 26);
    menu->onClick.Add(Bind(switcher, &SceneSwitcher::BackToMenu));
}

void BuildMap(Scene& scene, const MapOptions& options) {
    SceneObject* ground = Box(scene, "Ground", {0, -0.5f, 0}, {options.groundSize, 1, options.groundSize},
                              options.groundColor);
    ground->tag = "ground";

    SceneObject* sun = scene.CreateObject("Directional Light");
    sun->transform.SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetLocalPosition({0, 3, -6});
    cam->transform.SetLocalEulerAngles({15, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = options.skyColor;

    SceneSwitcher* switcher = BuildServices(scene, options);
    BuildHud(scene, switcher);
}

}  // namespace

void BuildCityScene(Scene& scene) {
    BuildMap(scene, {"Big City", Color(0.32f, 0.34f, 0.36f), Color(0.55f, 0.72f, 0.92f), 120});
}

void BuildSandboxScene(Scene& scene) {
    BuildMap(scene, {"Sandbox", Color(0.86f, 0.78f, 0.55f), Color(0.62f, 0.8f, 0.98f), 200});
}

}  // namespace content
