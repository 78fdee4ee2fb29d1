/*
 * Fills a scene with a green ground slab, four voxel models, a light, a camera and a canvas with
 * one button. The models are read from the package while the scene is being built, and one that
 * can't be loaded leaves a grey box in its place, so a missing file doesn't stop the build. The
 * button's click writes a log line and changes nothing in the scene.
 */
#include "content/PlaceholderScene.h"

#include "engine/core/Log.h"
#include <optional>
#include <string>

#include "content/VoxModelMesh.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/io/VoxFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// A voxel model from the package at `position`, turned `yaw` degrees; a grey box when the file is missing.
void Model(Scene& scene, const char* file, Vector3 position, float yaw) {
    const std::optional<VoxFile> vox = ReadVoxFile(Paths::Asset(std::string("models/") + file));
    // A file that can't be read and a mesh that comes back null both end in the fallback below.
    std::shared_ptr<Mesh> mesh = vox ? VoxModelMesh(*vox, 0, 0.25f) : nullptr;
    if (!mesh) {
        // Raised by 0.5 so that the one metre high box stands on `position` instead of sinking
        // halfway into it; `yaw` isn't applied to the box.
        Box(scene, file, position + Vector3(0, 0.5f, 0), {1, 1, 1}, Color::gray);
        return;
    }
    SceneObject* o = scene.CreateObject(file);
    o->transform.SetLocalPosition(position);
    o->transform.SetLocalEulerAngles({0, yaw, 0});
    o->AddComponent<MeshFilter>(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit));
}

}  // namespace

void BuildPlaceholderScene(Scene& scene) {
    // A centre at -0.5 with a height of 1 puts the top at y = 0, the height at which the models
    // are placed.
    Box(scene, "Ground", {0, -0.5f, 0}, {40, 1, 40}, Color(0.35f, 0.6f, 0.3f));
    Model(scene, "hut.vox", {1.5f, 0, 7}, -20);
    Model(scene, "tree.vox", {-2.5f, 0, 5}, 0);
    Model(scene, "tree.vox", {4.5f, 0, 9}, 40);
    Model(scene, "rock.vox", {-0.8f, 0, 3}, 15);

    SceneObject* sun = scene.CreateObject("Directional Light");
    sun->transform.SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    // From z = -4 the camera looks along z at the models, which stand between z = 3 and z = 9.
    cam->transform.SetLocalPosition({0, 3, -4});
    cam->transform.SetLocalEulerAngles({20, 0, 0});
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.75f, 0.95f);

    SceneObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<RectTransform>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;

    SceneObject* button = SceneObject::Create("PlayButton", &canvasObject->transform);
    // Anchor and pivot both sit at the middle of the bottom edge, so the button stays centred at
    // any width, with its lower edge 40 units up.
    button->AddComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 64}, {0, 40});
    Image* face = button->AddComponent<Image>();
    face->color = Color(0.95f, 0.55f, 0.15f);
    Button* b = button->AddComponent<Button>();
    b->targetGraphic = face;
    b->onClick.Add([] { Log::Info("PlayButton clicked"); });

    SceneObject* label = SceneObject::Create("Text", &button->transform);
    // Anchors from corner to corner with zero extra size make the label exactly as large as the
    // button.
    label->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* text = label->AddComponent<Text>();
    text->text = "Play";
    text->fontSize = 32;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white;
}

}  // namespace content
