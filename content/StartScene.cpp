#include "content/StartScene.h"

#include "content/UiKit.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "monetization/ADSEventsManager.h"
#include "voxel/shardel/SoundManager.h"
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

    // The voxel sound manager keeps itself across loads (a later copy removes itself): destruction crunches.
    if (!Kept<Shardel::SoundManager>()) {
        auto* sounds = scene.CreateObject("SoundManager")->AddComponent<Shardel::SoundManager>();
        for (const char* name : {"Destruction1", "Destruction2", "Destruction3"}) {
            Shardel::Sound s;
            s.name = name;
            s.clip = AudioClip::FromAssets(name);
            s.volume = 0.8f;
            s.pitch = 1;
            s.pitchRandomize = 0.15f;
            s.use3Daudio = true;
            s.maxDis = 60;
            sounds->sounds.push_back(std::move(s));
        }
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
