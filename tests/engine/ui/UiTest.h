#pragma once
// Fixture for UI tests: a fresh engine, the null render device on an 800x600 screen, input fed by the test
// (no SDL), the event system, and an overlay canvas whose units are pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace vs::test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GraphicsSettings gs;
        gs.nullDevice = true;
        gs.width = 800;
        gs.height = 600;
        ASSERT_TRUE(engine::Graphics::Init(gs));
        engine::Input::Reset();
        engine::Input::Init(false);
        engine::EventSystem::Reset();
        engine::EventSystem::Init();
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::EventSystem::Shutdown();
        engine::Input::Shutdown();
        engine::Graphics::Shutdown();
    }

    /// A widget with an image, its bottom-left corner at `min` pixels, `size` pixels large.
    engine::SceneObject* Widget(const std::string& name, engine::Vector2 min, engine::Vector2 size,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject* p = parent ? parent : canvas;
        engine::SceneObject* o = engine::SceneObject::Create(name, &p->transform);
        auto* rt = o->AddComponent<engine::RectTransform>();
        // Anchored at the parent's bottom left, pivot bottom left: the anchored position is the corner.
        rt->Set({0, 0}, {0, 0}, {0, 0}, size, min);
        o->AddComponent<engine::Image>();
        return o;
    }

    // Pointer helpers: the mouse is touch 0; screen fingers get the next ids.
    static void MouseDown(engine::Vector2 p) {
        engine::Input::InjectMouseMove(p);
        engine::Input::InjectMouseButton(0, true);
    }
    static void MouseMove(engine::Vector2 p) { engine::Input::InjectMouseMove(p); }
    static void MouseUp() { engine::Input::InjectMouseButton(0, false); }
    static void Frame() { Step(1); }

    engine::SceneObject* canvas = nullptr;
};

}  // namespace vs::test
