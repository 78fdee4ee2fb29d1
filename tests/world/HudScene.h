#pragma once
// A map scene with the player rig whose HUD takes touches: the null render device on an 800 x 600 screen,
// input fed by the test and the UI event system.

#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/world/RigScene.h"

namespace vs::test {

class HudScene : public RigScene {
protected:
    static constexpr engine::Vector2 kScreen{800, 600};

    void BeforeScene() override {
        engine::GraphicsSettings gs;
        gs.nullDevice = true;
        gs.width = static_cast<int>(kScreen.x);
        gs.height = static_cast<int>(kScreen.y);
        ASSERT_TRUE(engine::Graphics::Init(gs));
        engine::Input::Reset();
        engine::Input::Init(false);
        engine::EventSystem::Reset();
        engine::EventSystem::Init();
    }
    void TearDown() override {
        RigScene::TearDown();
        engine::EventSystem::Shutdown();
        engine::Input::Shutdown();
        engine::Graphics::Shutdown();
    }
    /// The screen point at the centre of a HUD element, pixels.
    static engine::Vector2 CentreOf(const engine::SceneObject* widget) {
        engine::EventSystem::LayoutAll();
        engine::Vector3 corners[4];
        widget->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        return engine::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    }
    /// A tap: a finger goes down and, a frame later, up.
    void Tap(engine::Vector2 at, long long finger = 1) {
        engine::Input::InjectTouch(finger, engine::TouchPhase::Began, at);
        Step();
        engine::Input::InjectTouch(finger, engine::TouchPhase::Ended, at);
        Step();
    }
};

}  // namespace vs::test
