// The HUD of the rig through touches: the jump button's press and release, the view button, the continue
// button of the death panel, the forced release of the stick, and the touch areas switched off at death.
#include "engine/core/Log.h"
#include "engine/ui/FloatingJoystick.h"
#include "tests/world/HudScene.h"
#include "world/player/FakeOnPointerUp.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/LookAroundScript.h"
#include "world/player/MovingScript.h"
#include "world/player/PlayerCamViewController.h"
#include "world/player/PlayerControlFieldScript.h"
#include "world/player/PlayerManager.h"
#include "world/ui/UImanagerScript.h"

using namespace engine;

namespace {

class HudControlsTest : public vs::test::HudScene {};

TEST_F(HudControlsTest, JumpButtonHoldsTheJetpackWhileDown) {
    Step();
    const Vector2 at = CentreOf(rig.jumpButton);
    // An injected touch is seen by the HUD in the next frame, hence a step after each one.
    Input::InjectTouch(1, TouchPhase::Began, at);
    Step();
    EXPECT_TRUE(rig.jumps->is_jumpbutton_pressed);
    // The same finger number ends the press; the button counts as held until this arrives.
    Input::InjectTouch(1, TouchPhase::Ended, at);
    Step();
    EXPECT_FALSE(rig.jumps->is_jumpbutton_pressed);
}

TEST_F(HudControlsTest, ViewButtonSwitchesToThirdPersonAndBack) {
    Step();
    Tap(CentreOf(rig.viewButton));
    EXPECT_TRUE(rig.views->isTPS);
    Tap(CentreOf(rig.viewButton));
    EXPECT_FALSE(rig.views->isTPS);
}

TEST_F(HudControlsTest, ContinueButtonOfTheDeathPanelBringsThePlayerBack) {
    Step();
    rig.manager->_health = 0;
    // The panel does not have to appear in the frame of death, so the test gives it 60 frames
    // before looking.
    Step(60);
    ASSERT_TRUE(rig.deathPanel->ActiveSelf());
    Tap(CentreOf(rig.continueButton));
    EXPECT_FALSE(rig.deathPanel->ActiveSelf());
    EXPECT_EQ(rig.manager->_health, 100);
}

TEST_F(HudControlsTest, ForcedReleaseCentresTheHeldStick) {
    Step();
    const Vector2 at = CentreOf(rig.moveArea);
    Input::InjectTouch(1, TouchPhase::Began, at);
    Step();
    Input::InjectTouch(1, TouchPhase::Moved, at + Vector2(60, 0));
    Step();
    Input::InjectTouch(1, TouchPhase::Moved, at + Vector2(160, 0));
    Step();
    // The stick must really be pushed fully to the right first, or the zero after the release
    // would prove nothing.
    ASSERT_GT(rig.joystick->Direction().x, 0.99f);
    SceneObject* background = &rig.joystick->background->Owner();
    ASSERT_TRUE(background->ActiveSelf());

    Log::Capture log;
    // The release works within the call, with the finger still down: direction, background and log
    // are checked before another frame runs.
    FakeOnPointerUp(*rig.joystick);
    EXPECT_TRUE(log.Contains("Joff"));
    EXPECT_EQ(rig.joystick->Direction(), Vector2::zero);
    EXPECT_FALSE(background->ActiveSelf());
    Input::InjectTouch(1, TouchPhase::Moved, at + Vector2(200, 0));  // the same finger moves on: ignored
    Step();
    EXPECT_EQ(rig.joystick->Direction(), Vector2::zero);
}

TEST_F(HudControlsTest, TouchAreasAreOffWhileDeadAndTakeNoTouches) {
    Step();
    rig.manager->_health = 0;
    Step();
    EXPECT_FALSE(rig.moving->Enabled());
    EXPECT_FALSE(rig.look->Enabled());
    // With the panel in front, it could take the touch itself, and the test would pass without
    // showing that the area is off.
    rig.deathPanel->SetActive(false);  // reach the areas under the panel
    const Vector2 at = CentreOf(rig.lookArea);
    Input::InjectTouch(1, TouchPhase::Began, at);
    Step();
    EXPECT_FALSE(rig.look->isPressed);
    // Ends this touch so that finger 1 can begin a new one below.
    Input::InjectTouch(1, TouchPhase::Ended, at);
    Step();

    rig.manager->_health = 100;
    rig.ui->TurnPlayerControllersOn();
    // The same finger at the same point now counts, so the earlier refusal came from the area
    // being off and not from a missed position.
    Input::InjectTouch(1, TouchPhase::Began, at);
    Step();
    EXPECT_TRUE(rig.look->isPressed);
    // Switching the fields off releases a held look area.
    rig.ui->PlayerInputField->GetComponent<PlayerControlFieldScript>()->TurnPlayerControlFields(false);
    // The finger was never lifted and no frame has passed: the switch itself lets go.
    EXPECT_FALSE(rig.look->isPressed);
}

}  // namespace
