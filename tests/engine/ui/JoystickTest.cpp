// The floating joystick: it appears where the finger lands, reports the finger's offset over the background's
// radius, and lets go on release or when forced.
#include <cmath>

#include "engine/ui/FloatingJoystick.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using namespace engine;

class Joystick : public vs::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The stick's area covers the left half of the screen; the background is 100 px (radius 50), the handle
        // 40 px.
        area = Widget("Joystick", {0, 0}, {400, 600});
        SceneObject* bg = Widget("Background", {0, 0}, {100, 100}, area);
        bg->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {0, 0});
        SceneObject* handle = Widget("Handle", {0, 0}, {40, 40}, bg);
        handle->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 0});
        stick = area->AddComponent<FloatingJoystick>();
        stick->background = bg->GetComponent<RectTransform>();
        stick->handle = handle->GetComponent<RectTransform>();
        background = bg;
        this->handle = handle->GetComponent<RectTransform>();
        Frame();  // Start hides the background
    }
    /// The background's centre on screen.
    Vector2 BackgroundCentre() const {
        Vector3 c[4];
        background->GetComponent<RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    SceneObject* area = nullptr;
    SceneObject* background = nullptr;
    RectTransform* handle = nullptr;
    FloatingJoystick* stick = nullptr;
};

TEST_F(Joystick, StartsHiddenAndAppearsWhereTheFingerLands) {
    EXPECT_FALSE(background->ActiveSelf());
    Input::InjectTouch(1, TouchPhase::Began, {150, 220});
    Frame();
    EXPECT_TRUE(background->ActiveSelf());
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(BackgroundCentre(), Vector2(150, 220));
    EXPECT_EQ(stick->Direction(), Vector2::zero);
}

struct DragCase {
    Vector2 offset;        // finger offset from where it landed, pixels
    JoystickAxes axes;
    float deadZone;
    Vector2 expected;      // offset / radius 50, limited to length 1, per axis option and dead zone
};

class JoystickDrag : public Joystick, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, DirectionIsTheOffsetOverTheRadius) {
    const DragCase& c = GetParam();
    stick->axes = c.axes;
    stick->deadZone = c.deadZone;
    const Vector2 start(150, 220);
    Input::InjectTouch(1, TouchPhase::Began, start);
    Frame();
    Input::InjectTouch(1, TouchPhase::Moved, start + c.offset);
    Frame();
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
    // The handle moves by direction x radius (handle range 1).
    EXPECT_EQ(handle->AnchoredPosition(), c.expected * 50.0f);
    Input::InjectTouch(1, TouchPhase::Ended, start + c.offset);
    Frame();
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_EQ(handle->AnchoredPosition(), Vector2::zero);
    EXPECT_FALSE(background->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickDrag,
                         ::testing::Values(DragCase{{25, 0}, JoystickAxes::Both, 0, {0.5f, 0}},
                                           DragCase{{0, -40}, JoystickAxes::Both, 0, {0, -0.8f}},
                                           DragCase{{30, 40}, JoystickAxes::Both, 0, {0.6f, 0.8f}},
                                           DragCase{{300, 400}, JoystickAxes::Both, 0, {0.6f, 0.8f}},  // clamped to 1
                                           DragCase{{30, 40}, JoystickAxes::Horizontal, 0, {0.6f, 0}},
                                           DragCase{{30, 40}, JoystickAxes::Vertical, 0, {0, 0.8f}},
                                           DragCase{{12, 0}, JoystickAxes::Both, 0.3f, {0, 0}},      // 0.24 < dead zone
                                           DragCase{{20, 0}, JoystickAxes::Both, 0.3f, {0.4f, 0}}));

TEST_F(Joystick, ForcedReleaseZeroesWithoutAPointerEventAndIgnoresTheRestOfThatPress) {
    Input::InjectTouch(1, TouchPhase::Began, {150, 220});
    Frame();
    Input::InjectTouch(1, TouchPhase::Moved, {180, 220});
    Frame();
    ASSERT_NEAR(stick->Horizontal(), 0.6f, 1e-4f);
    stick->ForceRelease();
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_EQ(handle->AnchoredPosition(), Vector2::zero);
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_FALSE(stick->IsHeld());
    Input::InjectTouch(1, TouchPhase::Moved, {190, 240});
    Frame();
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    Input::InjectTouch(1, TouchPhase::Ended, {190, 240});
    Frame();
    // The next press works as usual.
    Input::InjectTouch(1, TouchPhase::Began, {100, 100});
    Frame();
    Input::InjectTouch(1, TouchPhase::Moved, {100, 125});
    Frame();
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
}

// A stick hidden while held never hears the lift (hidden widgets get no events): it lets go when hidden, so it
// comes back without a background left standing and without a stale direction.
TEST_F(Joystick, HidingTheStickWhileHeldLetsGo) {
    Input::InjectTouch(1, TouchPhase::Began, {150, 220});
    Frame();
    Input::InjectTouch(1, TouchPhase::Moved, {180, 220});
    Frame();
    ASSERT_TRUE(background->ActiveSelf());
    area->SetActive(false);
    Input::InjectTouch(1, TouchPhase::Ended, {180, 220});
    Frame();
    area->SetActive(true);
    Frame();
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_EQ(handle->AnchoredPosition(), Vector2::zero);
}

TEST_F(Joystick, ASecondFingerDoesNotMoveTheStick) {
    Input::InjectTouch(1, TouchPhase::Began, {150, 220});
    Frame();
    Input::InjectTouch(2, TouchPhase::Began, {600, 300});  // outside the stick's area: look finger
    Frame();
    Input::InjectTouch(2, TouchPhase::Moved, {650, 300});
    Input::InjectTouch(1, TouchPhase::Moved, {150, 245});
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
}

}  // namespace
