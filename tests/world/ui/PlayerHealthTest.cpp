// The player's damage entry and death: the guards of Hitted, the floor at 0 without the hit sound, the death
// running once per life, and the game's clock stopping only when the death animation ends.
#include <ostream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "tests/world/RigScene.h"
#include "weapons/ChoosingWeapon.h"
#include "world/player/LookAroundScript.h"
#include "world/player/MovingScript.h"
#include "world/player/PlayerManager.h"
#include "world/ui/HealthBarScript.h"
#include "world/ui/UImanagerScript.h"

using namespace engine;

namespace {

struct HitCase {
    const char* what;
    float health;
    float damage;
    bool seated;    // the player object is inactive
    bool creative;  // a build mode is open
    float expected;
    bool sound;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }


class HittedTable : public vs::test::EngineTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HittedTable, Guards) {
    const HitCase& c = GetParam();
    SceneObject* player = SceneObject::Create("Player");
    auto* pm = player->AddComponent<PlayerManager>();
    auto* hit = SceneObject::Create("HitSound")->AddComponent<AudioSource>();
    hit->clip = std::make_shared<AudioClip>("hit", std::vector<float>(22050, 0.1f), 1, 22050);
    pm->hitted_sound = hit;
    pm->_health = c.health;
    pm->isPlayerInCreativeMode = c.creative;
    if (c.seated) player->SetActive(false);
    pm->Hitted(c.damage);
    EXPECT_FLOAT_EQ(pm->_health, c.expected) << c.what;
    EXPECT_EQ(hit->IsPlaying(), c.sound) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HittedTable,
    ::testing::Values(HitCase{"plain hit", 100, 30, false, false, 70, true},
                      HitCase{"exactly the rest of the health", 20, 20, false, false, 0, true},
                      HitCase{"more than the rest: floor at 0, silent", 20, 30, false, false, 0, false},
                      HitCase{"seated in a vehicle", 50, 10, true, false, 50, false},
                      HitCase{"in a build mode", 50, 10, false, true, 50, false}));

TEST(PlayerManagerRules, KillingShotAndBoatDamage) {
    PlayerManager pm;
    pm._health = 30;
    EXPECT_TRUE(pm.IsThisBulletKillPlayer(30));
    EXPECT_TRUE(pm.IsThisBulletKillPlayer(31));
    EXPECT_FALSE(pm.IsThisBulletKillPlayer(29.9f));
    pm._health = 0;
    EXPECT_FALSE(pm.IsThisBulletKillPlayer(10));  // already dead
    pm._health = 30;
    pm.HittedOnBoat(50);
    EXPECT_EQ(pm._health, 0);
}

class DeathTest : public vs::test::RigScene {
protected:
    bool PanelShown() const { return rig.deathPanel->ActiveSelf(); }
};

TEST_F(DeathTest, LabelShowsTheWholePartOfTheHealth) {
    rig.manager->_health = 99.9f;
    Step();
    EXPECT_EQ(rig.healthBar->_health_text->text, "99");
}

TEST_F(DeathTest, DeathRunsOnceAndTheClockStopsWhenTheDeathAnimationEnds) {
    Step();
    rig.weapons->isHitting = true;
    rig.manager->Hitted(250);
    EXPECT_EQ(rig.manager->_health, 0);
    EXPECT_FALSE(rig.manager->isDead);  // noticed by the health bar at its next frame
    Step();
    EXPECT_TRUE(rig.manager->isDead);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(rig.weapons->isHitting);
    EXPECT_FALSE(rig.look->Enabled());
    EXPECT_FALSE(rig.moving->Enabled());

    // The clock runs while the panel darkens and stops at the animation's end event.
    const int darkenFrames = static_cast<int>(kDeathDarkenSeconds / 0.02f);
    Step(darkenFrames - 3);
    EXPECT_EQ(Time::TimeScale(), 1);
    Step(4);
    EXPECT_EQ(Time::TimeScale(), 0);

    // Hiding the panel by hand shows that a second pass does not run the death again.
    rig.deathPanel->SetActive(false);
    rig.manager->_health = -5;
    Step(3);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(rig.manager->_health, 0);  // a negative health is raised to 0
}

class ThirdPersonDeathTest : public DeathTest {
protected:
    void PrepareOptions() override {
        DeathTest::PrepareOptions();
        Prefs::SetInt("isTPS", 1);
    }
};

TEST_F(ThirdPersonDeathTest, BodyFallsOnTheGroundAndStandsUpOnContinue) {
    Step();
    SceneObject* torso = &rig.body->transform.Find("Torso")->Owner();
    const float standingY = torso->transform.Position().y;
    rig.manager->_health = 0;
    Step(60);  // the death, then the clock stops with the body on the ground
    ASSERT_EQ(Time::TimeScale(), 0);
    EXPECT_NEAR(torso->transform.Up().y, 0, 1e-3);
    EXPECT_LT(torso->transform.Position().y, standingY - 0.5f);
    EXPECT_GT(torso->transform.Position().y, options.position.y);  // on the ground, not in it

    rig.ui->ContinueButtonMethod();
    Step(2);
    EXPECT_NEAR(torso->transform.Up().y, 1, 1e-4);
    EXPECT_NEAR(torso->transform.Position().y, standingY, 1e-4);
}

TEST_F(DeathTest, EndEventWithoutTheDeathPanelLeavesTheClockRunning) {
    Step();
    rig.healthBar->StopTime();
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(DeathTest, ContinueKeepsTheDeathGuardForSixTenthsOfASecond) {
    registry->isSmthActive = true;
    Step();
    rig.manager->_health = 0;
    Step(60);
    ASSERT_EQ(Time::TimeScale(), 0);

    rig.ui->ContinueButtonMethod();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(rig.manager->_health, 100);
    EXPECT_FALSE(registry->isSmthActive);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(rig.ui->block_panel->ActiveSelf());
    EXPECT_TRUE(rig.manager->isDead);

    Step(10);  // 0.2 s: a deadly hit now starts no second death
    rig.manager->Hitted(100);
    Step(10);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(rig.look->Enabled());

    Step(10);  // 0.6 s after continue: controls back, then the pending death follows
    EXPECT_FALSE(rig.manager->isDead || rig.ui->block_panel->ActiveSelf());
    EXPECT_TRUE(rig.look->Enabled() && rig.moving->Enabled());
    Step();
    EXPECT_TRUE(PanelShown());
}

}  // namespace
