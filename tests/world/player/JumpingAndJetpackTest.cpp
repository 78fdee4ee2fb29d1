// Jumps and the jetpack on the engine core: the fuel gauge's 300 steps, the climb cap, the stop of a fall,
// the jetpack shown while fuel lasts, and the jump impulse only from the ground.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/PlayerManager.h"

using namespace engine;

namespace {

class JumpingAndJetpackTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject* player = SceneObject::Create("Player");
        manager = player->AddComponent<PlayerManager>();
        gauge = SceneObject::Create("Gauge")->AddComponent<Image>();
        manager->jetpack_radial_image = gauge;
        jets = player->AddComponent<JumpingAndJetpack>();
        pack = SceneObject::Create("Jetpack");
        jets->jetpackObj = pack;
    }

    /// The vertical speeds written by the flight steps of `frames` frames (one physics step each).
    std::vector<float> Fly(int frames) {
        std::vector<float> climbs;
        Log::Capture capture;
        Step(frames);
        for (const LogEntry& line : capture.Entries()) climbs.push_back(std::stof(line.text));
        return climbs;
    }

    PlayerManager* manager = nullptr;
    Image* gauge = nullptr;
    JumpingAndJetpack* jets = nullptr;
    SceneObject* pack = nullptr;
};

TEST_F(JumpingAndJetpackTest, FullGaugeLastsThreeHundredStepsAndClimbsAtMostSixteen) {
    gauge->fillAmount = 1;
    jets->Jump();
    const std::vector<float> climbs = Fly(400);
    // Flight begins once the button was held more than 0.1 s (the sixth step), then one step per frame.
    ASSERT_EQ(climbs.size(), 300u);
    const float lift = std::sqrt(15.0f);
    EXPECT_FLOAT_EQ(climbs[0], lift);
    float highest = 0;
    for (float v : climbs) highest = std::max(highest, v);
    EXPECT_FLOAT_EQ(highest, 16);
    EXPECT_EQ(gauge->fillAmount, 0);
    EXPECT_FALSE(pack->ActiveSelf());  // the last step of fuel hides the jetpack
}

TEST_F(JumpingAndJetpackTest, FallingPlayerStopsFallingAtTheFirstFlightStep) {
    gauge->fillAmount = 1;
    jets->playerVelocity.y = -30;
    jets->Jump();
    const std::vector<float> climbs = Fly(6);
    ASSERT_EQ(climbs.size(), 1u);
    EXPECT_FLOAT_EQ(climbs[0], std::sqrt(15.0f));  // the fall speed is dropped, not added to
}

TEST_F(JumpingAndJetpackTest, EmptyGaugeNeverFliesAndHidesTheJetpack) {
    gauge->fillAmount = 0.5f / 300;  // less than one step of fuel
    pack->SetActive(true);
    jets->Jump();
    const std::vector<float> climbs = Fly(20);
    EXPECT_TRUE(climbs.empty());
    EXPECT_EQ(gauge->fillAmount, 0);
    EXPECT_FALSE(pack->ActiveSelf());
    EXPECT_LT(jets->playerVelocity.y, 0);  // gravity goes on
}

TEST_F(JumpingAndJetpackTest, ReleasingWithinATenthOfASecondOnlyJumps) {
    gauge->fillAmount = 1;
    jets->groundedPlayer = true;
    jets->Jump();
    EXPECT_TRUE(jets->jump);
    const std::vector<float> climbs = Fly(3);
    jets->JumpButtonUp();
    EXPECT_TRUE(climbs.empty());
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1);
    // One impulse of sqrt(jumpHeight * -3 * g) = sqrt(29.43), then three frames of gravity.
    EXPECT_NEAR(jets->playerVelocity.y, std::sqrt(29.43f) - 3 * 9.81f * 0.02f, 1e-4);
    EXPECT_FALSE(jets->jump);
}

TEST_F(JumpingAndJetpackTest, AJumpPressedInTheAirWaitsForNothing) {
    jets->groundedPlayer = false;
    jets->Jump();
    EXPECT_FALSE(jets->jump);
    EXPECT_TRUE(jets->is_jumpbutton_pressed);
}

}  // namespace
