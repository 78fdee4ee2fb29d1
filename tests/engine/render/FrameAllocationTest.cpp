// Drawing a frame allocates nothing once warmed up, however many objects there are: the renderer reuses its
// lists and GPU copies. Allocations are counted by replacing the global operator new in this test program.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GpuTest.h"

namespace {
// Heap allocations are counted only while this switch is on. The tests build a scene, run it until
// its buffers have grown, reset the counter, and then turn the switch on around a short loop.
// Checks stay outside that loop, because the test framework may allocate too. The first test
// measures drawing, the second touch input and UI events.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Replaces the allocator for the whole program, which is why it stands outside any namespace. It
// takes its memory from malloc, since using new here would call itself. An empty request asks for
// one byte because malloc(0) may return null, which would look like a failure. Relaxed ordering is
// enough, as the counter guards no other data.
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
// Reports failure by returning null where the form above throws, so it cannot simply forward to
// it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Memory from the replaced operators comes from malloc, so these deletes have to hand it to free.
// The sized forms ignore the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace engine;

class FrameAllocations : public vs::test::GpuTest {};

TEST_F(FrameAllocations, NoneOnceWarm) {
    OpenDevice(160, 90);
    EventSystem::Init();
    SceneObject* cam = SceneObject::Create("Camera");
    cam->transform.SetPosition({0, 5, -20});
    cam->transform.SetEulerAngles({15, 0, 0});
    cam->AddComponent<Camera>();
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform.SetEulerAngles({50, 20, 0});
    sun->AddComponent<Light>();
    auto cube = Mesh::Cube();
    auto blended = Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.5f));
    for (int i = 0; i < 400; ++i) {
        SceneObject* o = SceneObject::Create("Voxel");
        // Lays the cubes out in 20 rows of 20: i = 45 goes to x = -5, z = 2.
        o->transform.SetPosition({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20)});
        o->AddComponent<MeshFilter>(i % 3 == 0 ? Mesh::Cube() : cube);
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        // 58 of the 400 cubes are blended, so the measured frames hold both opaque and transparent
        // objects.
        if (i % 7 == 0) r->SetSharedMaterial(blended);
    }
    LineRenderer* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(10);
    ParticleSystem* ps = SceneObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 100;
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    SceneObject* label = SceneObject::Create("Label", &canvas->transform);
    label->AddComponent<RectTransform>();
    label->AddComponent<Image>();
    label->AddComponent<Text>()->text = "FPS: 60";

    Step(30);  // warm up: uploads, atlases, list capacities, particles at their steady count
    // Without live particles the measurement would leave their drawing out.
    ASSERT_GT(ps->ParticleCount(), 0);
    allocations = 0;
    counting = true;
    // Calls RenderFrame directly instead of Step, so that only drawing is counted.
    for (int i = 0; i < 5; ++i) Graphics::RenderFrame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // Guards against an empty success: a frame that draws nothing would allocate nothing either.
    EXPECT_GE(Graphics::Stats().meshDraws, 100);
    EventSystem::Shutdown();
}

TEST_F(FrameAllocations, NoneForInputAndUiEventsOnceWarm) {
    OpenDevice(160, 90);
    Input::Reset();
    Input::Init(false);
    EventSystem::Init();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    SceneObject* area = SceneObject::Create("Stick", &canvas->transform);
    area->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    area->AddComponent<Image>();
    SceneObject* bg = SceneObject::Create("Background", &area->transform);
    bg->AddComponent<RectTransform>()->sizeDelta = {40, 40};
    bg->AddComponent<Image>();
    FloatingJoystick* stick = area->AddComponent<FloatingJoystick>();
    stick->background = bg->GetComponent<RectTransform>();
    Step(1);
    // The touch begins in the middle of the 160 x 90 screen, so the stick's area has to cover that
    // point. The Step after it lets the press arrive before the first move.
    Input::InjectTouch(1, TouchPhase::Began, {80, 45});
    Step(1);
    float x = 80;
    // One finger move of a pixel, taken in by Input and then passed on by the event system; in the
    // other order Process would not yet see the move. Warm-up and measurement share this code, so
    // they follow the same path.
    auto drag = [&] {
        x += 1;
        Input::InjectTouch(1, TouchPhase::Moved, {x, 45});
        Input::Update();
        EventSystem::Process();
    };
    for (int i = 0; i < 20; ++i) drag();  // warm: past the drag threshold, lists at capacity
    // Going from x = 80 to 100 must have tilted the stick to the right; otherwise the drags never
    // reached it and a count of zero would prove nothing.
    ASSERT_GT(stick->Horizontal(), 0.0f);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 5; ++i) drag();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EventSystem::Shutdown();
    Input::Shutdown();
}

}  // namespace
