#include "content/PlaceholderScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

SceneObject* Box(Scene& scene, const char* name, Vector3 position, Vector3 scale, Color color) {
    SceneObject* o = scene.CreateObject(name);
    o->transform.SetLocalPosition(position);
    o->transform.SetLocalScale(scale);
    o->AddComponent<MeshFilter>(Mesh::Cube());
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    return o;
}

}  // namespace

void BuildPlaceholderScene(Scene& scene) {
    Box(scene, "Ground", {0, -0.5f, 0}, {40, 1, 40}, Color(0.35f, 0.6f, 0.3f));
    Box(scene, "RedBlock", {-2, 0.5f, 4}, {1, 1, 1}, Color(0.85f, 0.2f, 0.2f));
    Box(scene, "BlueTower", {1.5f, 1.0f, 6}, {1, 2, 1}, Color(0.2f, 0.35f, 0.85f));
    Box(scene, "YellowSlab", {0, 0.25f, 2.5f}, {2, 0.5f, 1}, Color(0.9f, 0.8f, 0.2f));

    SceneObject* sun = scene.CreateObject("Directional Light");
    sun->transform.SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetLocalPosition({0, 3, -4});
    cam->transform.SetLocalEulerAngles({20, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.75f, 0.95f);
}

}  // namespace content
