// The rig on a real ground: a finger on the move area walks the player along the stick, flat outside the build
// modes and along the body's pitch inside them; a lost finger index stops walking until it is taken again; a
// jump rises by its height and lands.
#include <algorithm>
#include <cmath>

#include "engine/core/Prefs.h"
#include "engine/math/Mathf.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "tests/world/HudScene.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/MovingScript.h"
#include "world/player/PlayerManager.h"
#include "world/ui/UImanagerScript.h"

using namespace engine;

namespace {

constexpr Vector2 kStickPress{150, 300};  // the move area is the left 40 % of an 800 x 600 screen
constexpr Vector2 kLookPress{600, 300};

class TouchControlsTest : public vs::test::HudScene {
protected:
    void PrepareOptions() override {
        HudScene::PrepareOptions();
        options.walkSpeed = 5;
    }
    /// Holds the stick pushed fully forward with finger `finger`.
    void PushStickForward(long long finger) {
        Input::InjectTouch(finger, TouchPhase::Began, kStickPress);
        Step();
        Input::InjectTouch(finger, TouchPhase::Moved, kStickPress + Vector2(0, 60));
        Step();
        Input::InjectTouch(finger, TouchPhase::Moved, kStickPress + Vector2(0, 160));
        Step();
        ASSERT_NEAR(rig.joystick->Direction().y, 1, 1e-4);
    }
    Vector3 WalkFor(int frames) {
        const Vector3 before = rig.player->transform.Position();
        Step(frames);
        return rig.player->transform.Position() - before;
    }
    void Pitch(float degrees) {
        rig.player->transform.SetEulerAngles({degrees, 0, 0});
    }
};

TEST_F(TouchControlsTest, WalkingIsFlatOutsideTheBuildModes) {
    Step(5);  // settle on the ground
    Pitch(340);  // looking 20 degrees up
    PushStickForward(1);
    const Vector3 moved = WalkFor(50);
    const float expected = 5 * 1.0f * std::cos(20 * Mathf::kDeg2Rad);
    EXPECT_NEAR(moved.z, expected, 0.05);
    EXPECT_NEAR(moved.x, 0, 1e-3);
    EXPECT_NEAR(moved.y, 0, 0.02);
    EXPECT_TRUE(rig.moving->isStepsPlaying);
}

TEST_F(TouchControlsTest, BuildModesKeepTheVerticalPartOfThePitchedBody) {
    Step(5);
    rig.ui->TurnBuildMode(true);
    Pitch(340);
    PushStickForward(1);
    const Vector3 moved = WalkFor(50);
    EXPECT_NEAR(moved.z, 5 * std::cos(20 * Mathf::kDeg2Rad), 0.05);
    EXPECT_NEAR(moved.y, 5 * std::sin(20 * Mathf::kDeg2Rad), 0.05);
}

TEST_F(TouchControlsTest, LostFingerIndexStopsWalkingUntilTakenAgain) {
    Step(5);
    Input::InjectTouch(1, TouchPhase::Began, kLookPress);  // the look finger comes first
    Step();
    PushStickForward(2);
    EXPECT_GT(WalkFor(10).z, 0.5f);
    Input::InjectTouch(1, TouchPhase::Ended, kLookPress);  // the look finger lifts: one touch is left
    Step(3);
    Prefs::DeleteKey("LookTouchID");  // no look release recorded: nothing takes the index back
    rig.moving->TouchID = 1;
    EXPECT_NEAR(WalkFor(20).z, 0, 1e-4);
    Prefs::SetInt("LookTouchID", 100000);
    Step();  // the move area takes the only touch's index
    EXPECT_EQ(rig.moving->TouchID, 0);
    EXPECT_GT(WalkFor(10).z, 0.5f);
}

}  // namespace

namespace {

class JumpOnGroundTest : public vs::test::RigScene {};

TEST_F(JumpOnGroundTest, JumpRisesAboutOneAndAHalfMetresAndLands) {
    Step(10);
    ASSERT_TRUE(rig.jumps->groundedPlayer);
    const float ground = rig.player->transform.Position().y;
    rig.jumps->Jump();
    rig.jumps->JumpButtonUp();  // a tap: no flight
    float peak = ground;
    for (int i = 0; i < 100; ++i) {
        Step();
        peak = std::max(peak, rig.player->transform.Position().y);
    }
    // v^2 / 2g with v^2 = 3 * 9.81 * jumpHeight: 1.5 m, a little less with per-frame steps.
    EXPECT_NEAR(peak - ground, 1.5f, 0.1f);
    EXPECT_TRUE(rig.jumps->groundedPlayer);
    EXPECT_NEAR(rig.player->transform.Position().y, ground, 0.02f);
}

TEST_F(JumpOnGroundTest, HeldJumpAtTheSpeedCapRisesByAStepMoveAndAFrameMove) {
    // Flight moves the body in its physics step (at the capped speed), and the frame's gravity move follows
    // in the same frame: at the cap each 0.02 s frame rises (16 + 16 - 9.81 * 0.02) * 0.02 m.
    rig.manager->jetpack_radial_image->fillAmount = 1;
    Step(10);
    rig.jumps->Jump();
    Step(30);  // 0.1 s of holding, then five steps to reach the cap
    ASSERT_FLOAT_EQ(rig.jumps->playerVelocity.y, 16 - 9.81f * 0.02f);
    const float before = rig.player->transform.Position().y;
    Step(10);
    const float perFrame = (16 + (16 - 9.81f * 0.02f)) * 0.02f;
    EXPECT_NEAR(rig.player->transform.Position().y - before, 10 * perFrame, 1e-3);
    rig.jumps->JumpButtonUp();
}

}  // namespace
