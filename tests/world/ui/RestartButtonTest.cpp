// The map's restart button: the clean-up runs 0.1 s of game time after the press, and an interstitial that
// holds the time scale at 0 holds the clean-up until it closes.
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "monetization/ADSEventsManager.h"
#include "monetization/MapAdsManager.h"
#include "tests/world/RigScene.h"
#include "world/player/PlayerManager.h"
#include "world/ui/RestartButton.h"
#include "world/ui/UImanagerScript.h"

using namespace engine;

namespace {

class RestartButtonTest : public vs::test::RigScene {
protected:
    void BuildExtras(Scene& scene) override {
        ads = scene.CreateObject("ADSEventsManager")->AddComponent<ADSEventsManager>();
        ads->simulatedAdSeconds = 2;
        auto* facade = scene.CreateObject("MapAdsManager")->AddComponent<MapAdsManager>();
        restart = scene.CreateObject("RestartButton")->AddComponent<RestartButton>();
        restart->_UImanagerScript = rig.ui;
        restart->_mapAdsManager = facade;
    }

    /// The player walked off and got hurt; the interstitial's cooldown is over unless `coolDown` seconds remain.
    void Wander(float coolDown = 0) {
        ads->waiting_time = coolDown;
        Step();  // the scene starts; the facade finds the ad manager
        rig.player->transform.SetPosition({30, 0.9f, -12});
        rig.manager->_health = 35;
    }
    bool CleanedUp() const {
        return rig.manager->_health == 100 && rig.player->transform.Position() == rig.ui->safe_space_to_respawn;
    }

    ADSEventsManager* ads = nullptr;
    RestartButton* restart = nullptr;
};

constexpr int kCleanUpFrames = 5;  // 0.1 s of game time in frames of 0.02 s

TEST_F(RestartButtonTest, CleanUpWaitsForTheInterstitialThenRunsATenthOfASecondLater) {
    Wander();
    restart->Restart();
    ASSERT_TRUE(ads->isAdShowing);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(CleanedUp());

    int frames = 0;
    while (ads->isAdShowing && frames < 1000) {
        Step();
        ++frames;
        ASSERT_FALSE(CleanedUp()) << "the clean-up ran while the ad showed";
    }
    ASSERT_FALSE(ads->isAdShowing);
    EXPECT_GE(frames * 0.02f, ads->simulatedAdSeconds - 1e-3f);  // the ad stayed up in real time
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    Step(kCleanUpFrames - 1);
    EXPECT_FALSE(CleanedUp());
    Step();
    EXPECT_TRUE(CleanedUp());
}

TEST_F(RestartButtonTest, WithoutAnInterstitialTheCleanUpRunsATenthOfASecondAfterThePress) {
    enum class Ads { Blocked, NoFacade, CoolingDown };
    for (Ads mode : {Ads::Blocked, Ads::NoFacade, Ads::CoolingDown}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Wander(mode == Ads::CoolingDown ? 30.0f : 0.0f);
        ads->isADSblocked = mode == Ads::Blocked;
        if (mode == Ads::NoFacade) restart->_mapAdsManager = nullptr;
        restart->Restart();
        EXPECT_FALSE(ads->isAdShowing);
        Step(kCleanUpFrames - 1);
        EXPECT_FALSE(CleanedUp());
        Step();
        EXPECT_TRUE(CleanedUp());
        Step(40);  // the controls come back
    }
}

TEST_F(RestartButtonTest, AMissingHudIsLoggedAndNothingElseHappens) {
    Wander();
    ads->isADSblocked = true;
    restart->_UImanagerScript = nullptr;
    Log::Capture log;
    restart->Restart();
    Step(kCleanUpFrames);
    EXPECT_FALSE(CleanedUp());
    EXPECT_TRUE(log.ContainsPart("no HUD"));
}

}  // namespace
