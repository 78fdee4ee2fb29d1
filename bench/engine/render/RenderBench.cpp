// Frame cost of drawing many voxel objects (one mesh each, a few shared) on the offscreen GL device, and of
// laying out and drawing a UI of many widgets. Run with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// The last argument of setenv is 0, so a driver already chosen in the environment is kept. Callers
// must check the result and draw nothing when it is false.
bool Open() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GraphicsSettings gs;
    gs.width = 640;
    gs.height = 288;
    gs.headless = true;
    return Graphics::Init(gs);
}

// Replaces whatever scene was loaded with a camera, a light and rows of 50 cubes. Object 123, for
// example, lands at x = -2, z = 2. Three objects in four use the one shared mesh, while every
// fourth calls Mesh::Cube again, and Material::Create is called for each object.
void Scene(int objects) {
    Engine::Reset();
    SceneManager::LoadNow("Bench", nullptr);
    SceneObject* cam = SceneObject::Create("Camera");
    cam->transform.SetPosition({0, 20, -40});
    cam->transform.SetEulerAngles({25, 0, 0});
    cam->AddComponent<Camera>();
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform.SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    auto shared = Mesh::Cube();
    const int side = 1;
    for (int i = 0; i < objects; ++i) {
        SceneObject* o = SceneObject::Create("Voxel");
        o->transform.SetPosition({static_cast<float>(i % 50) - 25, 0, static_cast<float>(i / 50) * side});
        o->AddComponent<MeshFilter>(i % 4 == 0 ? Mesh::Cube() : shared);
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.5f, 0.7f, 0.3f)));
    }
}

void BM_DrawVoxelObjects(benchmark::State& state) {
    if (!Open()) {
        state.SkipWithError("no GL device");
        return;
    }
    Scene(static_cast<int>(state.range(0)));
    // Runs one whole frame before timing, so that first-use work does not count. The loop then
    // times RenderFrame alone, without the rest of Engine::Frame.
    Engine::Frame(0.02f);  // uploads
    for (auto _ : state) Graphics::RenderFrame();
    state.counters["draws"] = Graphics::Stats().meshDraws;
    Engine::Reset();
    Graphics::Shutdown();
}
BENCHMARK(BM_DrawVoxelObjects)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Uses the null device, so no GL device is asked for and the figure leaves out real drawing. Each
// timed iteration is one layout pass plus one rendered frame, reported as a sum.
void BM_UiLayoutAndDraw(benchmark::State& state) {
    GraphicsSettings gs;
    gs.nullDevice = true;
    (void)Graphics::Init(gs);
    EventSystem::Init();
    Engine::Reset();
    SceneManager::LoadNow("Bench", nullptr);
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // Places 30 widgets of 40 x 20 in each row: widget 65 gets the offset (200, 40). Every fourth
    // also carries a text, so 100 widgets include 25 labels.
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject* w = SceneObject::Create("Widget", &canvas->transform);
        w->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {40, 20}, {static_cast<float>(i % 30) * 40, static_cast<float>(i / 30) * 20});
        w->AddComponent<Image>();
        if (i % 4 == 0) w->AddComponent<Text>()->text = "Label 42";
    }
    Engine::Frame(0.02f);
    for (auto _ : state) {
        EventSystem::LayoutAll();
        Graphics::RenderFrame();
    }
    // Teardown runs opposite to setup: the scene goes first, while the event system and graphics
    // its components may use still exist.
    Engine::Reset();
    EventSystem::Shutdown();
    Graphics::Shutdown();
}
BENCHMARK(BM_UiLayoutAndDraw)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
