// Touches as the game sees them: phases over frames, small stable ids, quick taps kept, the mouse as finger 0
// and the second finger pinned by a key; keys and typed text per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace {

using namespace engine;

// Raw mouse, touch, key and text input is injected, one input step turns it into the state of a
// frame, and the touches of that frame are compared as short strings. Injected events wait until
// Input::Update, so several injections before one Frame() call count as happening in the same
// frame. Input is global state, so it is reset on both sides of each test. Calling Frame() with
// nothing injected is meaningful too: it moves touches on to Stationary or removes ended ones.
class Touches : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    /// "id:phase@x,y" for every touch of the frame after running one input step.
    static std::vector<std::string> Frame() {
        Input::Update();
        std::vector<std::string> out;
        // Indexed by the numeric value of the phase, so the order must match the TouchPhase enum.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        for (const Touch& t : Input::Touches())
            out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                          std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)));
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(Touches, TheMouseIsFingerZeroThroughItsPhases) {
    Input::InjectMouseMove({10, 20});
    EXPECT_EQ(Frame(), Lines{});  // moving without a button is no touch
    Input::InjectMouseButton(0, true);
    EXPECT_EQ(Frame(), Lines{"0:Began@10,20"});
    Input::InjectMouseMove({15, 24});
    EXPECT_EQ(Frame(), Lines{"0:Moved@15,24"});
    // The delta is measured from the previous frame's position: (15, 24) minus (10, 20) is (5, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 4));
    EXPECT_EQ(Frame(), Lines{"0:Stationary@15,24"});
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    Input::InjectMouseButton(0, false);
    EXPECT_EQ(Frame(), Lines{"0:Ended@15,24"});
    EXPECT_EQ(Frame(), Lines{});
    // The pointer position outlasts the touch, with z at 0.
    EXPECT_EQ(Input::MousePosition(), Vector3(15, 24, 0));
}

TEST_F(Touches, AQuickTapWithinOneFrameIsKept) {
    Input::InjectMouseMove({5, 5});
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    // Press and release arrive in the same step, but a touch has one phase per frame, so Ended is
    // held back until the next frame. The button queries have no such limit and report down and up
    // together.
    EXPECT_EQ(Frame(), Lines{"0:Began@5,5"});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Frame(), Lines{"0:Ended@5,5"});
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(Touches, TheSecondFingerKeyPinsTheMouseFingerSoTheMouseCanPressAnother) {
    Input::InjectMouseMove({100, 100});
    Input::InjectMouseButton(0, true);
    EXPECT_EQ(Frame(), Lines{"0:Began@100,100"});
    Input::InjectMouseMove({120, 100});  // the move stick
    // The key comes after the move in the same step, so the finger is pinned at (120, 100), not at
    // the place where it was pressed.
    Input::InjectKey(Input::SecondFingerKey(), true);
    EXPECT_EQ(Frame(), Lines{"0:Moved@120,100"});
    Input::InjectMouseButton(0, false);  // the pinned finger stays down
    // With the first finger pinned and the button up, the mouse moves freely and touches nothing.
    Input::InjectMouseMove({600, 300});
    EXPECT_EQ(Frame(), Lines{"0:Stationary@120,100"});
    Input::InjectMouseButton(0, true);   // a second finger: the look area
    EXPECT_EQ(Frame(), (Lines{"0:Stationary@120,100", "1:Began@600,300"}));
    Input::InjectMouseMove({640, 310});
    EXPECT_EQ(Frame(), (Lines{"0:Stationary@120,100", "1:Moved@640,310"}));
    Input::InjectKey(Input::SecondFingerKey(), false);  // lifts the pinned finger only
    EXPECT_EQ(Frame(), (Lines{"0:Ended@120,100", "1:Stationary@640,310"}));
    Input::InjectMouseButton(0, false);
    EXPECT_EQ(Frame(), Lines{"1:Ended@640,310"});
    Input::InjectMouseButton(0, true);  // ids are reused from the smallest
    // Id 0 became free when the pinned finger ended, so the new press takes it, not 1 or 2.
    EXPECT_EQ(Frame(), Lines{"0:Began@640,310"});
}

TEST_F(Touches, ScreenFingersGetTheSmallestFreeIds) {
    Input::InjectTouch(501, TouchPhase::Began, {1, 1});
    Input::InjectTouch(502, TouchPhase::Began, {2, 2});
    EXPECT_EQ(Frame(), (Lines{"0:Began@1,1", "1:Began@2,2"}));
    EXPECT_EQ(Input::TouchCount(), 2);
    Input::InjectTouch(501, TouchPhase::Ended, {1, 1});
    Input::InjectTouch(502, TouchPhase::Moved, {3, 2});
    // An ended touch is still listed, and still holds its id, in the frame that reports the end.
    EXPECT_EQ(Frame(), (Lines{"0:Ended@1,1", "1:Moved@3,2"}));
    Input::InjectTouch(503, TouchPhase::Began, {9, 9});
    // The list keeps order of arrival, not of id: finger 502 was there first, and the newcomer 503
    // takes the freed id 0.
    EXPECT_EQ(Frame(), (Lines{"1:Stationary@3,2", "0:Began@9,9"}));
    Input::InjectTouch(502, TouchPhase::Canceled, {3, 2});
    Input::InjectTouch(777, TouchPhase::Moved, {5, 5});  // unknown finger: ignored
    EXPECT_EQ(Frame(), (Lines{"1:Canceled@3,2", "0:Stationary@9,9"}));
    // The canceled touch counts for this frame; the unknown finger 777 added nothing.
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(2).fingerId, -1);  // past the end: no touch
}

TEST_F(Touches, KeysAndTextAreReportedForTheFrameTheyHappen) {
    Input::InjectKey(KeyCode::F, true);
    Input::InjectText("hé");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::F));
    EXPECT_EQ(Input::InputString(), "hé");
    Frame();
    // The press lasts one frame, while the held state stays until the release.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    // Typed text does not carry over into the next frame.
    EXPECT_EQ(Input::InputString(), "");
    Input::InjectKey(KeyCode::F, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
    EXPECT_FALSE(Input::GetKey(KeyCode::G));
}

}  // namespace
