#include "content/StartScene.h"

#include "content/UiKit.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "monetization/ADSEventsManager.h"
#include "world/ui/AddToDontDestroyScript.h"
#include "world/ui/SwitchToMainScene.h"

namespace content {

using namespace engine;

namespace {

/// True when the scene of kept objects already holds a component of type T (the start scene runs again after
/// every way back to the menu).
template <class T>
bool Kept() {
    for (const auto& o : SceneManager::KeptScene().Objects())
        if (!o->IsBeingDestroyed() && o->GetComponent<T>()) return true;
    return false;
}

}  // namespace

void BuildStartScene(Scene& scene) {
    scene.CreateObject("SwitchToMainScene")->AddComponent<SwitchToMainScene>();

    if (!Kept<ADSEventsManager>()) {
        SceneObject* ads = scene.CreateObject("ADSEventsManager");
        ads->AddComponent<ADSEventsManager>();
        ads->AddComponent<AddToDontDestroyScript>();
    }

    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.08f, 0.08f, 0.12f);

    SceneObject* canvas = ui::MakeCanvas(scene, "Canvas");
    ui::MakeLabel(canvas, "Title", ui::Place::At({0.5f, 0.5f}, {900, 120}), "VOXEL SANDBOX", 72);
}

}  // namespace content
