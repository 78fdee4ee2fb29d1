// The ad facade with its simulated ads: the pause while an ad shows, rewards paid to the first gate of the
// trigger, the interstitial cooldown, the rewarded-ad counter; the catalogue, erase and map-start gates; and
// the play-time report sent once.
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "monetization/ADSEventsManager.h"
#include "monetization/AnalyticsEvents.h"
#include "monetization/EraseRewardButton.h"
#include "monetization/MapAdsManager.h"
#include "monetization/PlayTimeReporter.h"
#include "monetization/RewardHook.h"
#include "monetization/StartSceneButtonRewardManager.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

/// A gate that records its payouts in a shared log.
class SpyGate : public Behaviour<SpyGate, RewardHook> {
public:
    RewardOrder order = RewardOrder::Bonus;
    std::vector<std::string>* paid = nullptr;
    std::string label;
    bool forgetOnFailure = false;
    RewardOrder Order() const override { return order; }
    void PayReward() override { paid->push_back(label); }
    bool RewardFailed() override { return forgetOnFailure; }
};

class AdsTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::DeleteAll();
        AnalyticsEvents::SetSink([this](std::string_view name, const Json& p) {
            events.push_back(std::string(name) + " " + DumpJson(p));
        });
        ads = SceneObject::Create("Ads")->AddComponent<ADSEventsManager>();
        facade = SceneObject::Create("MapAds")->AddComponent<MapAdsManager>();
        Step();  // the facade finds the manager at its start
    }
    void TearDown() override {
        AnalyticsEvents::SetSink(nullptr);
        Prefs::DeleteAll();
        EngineTest::TearDown();
    }
    SceneObject* Trigger(const char* name, std::initializer_list<RewardOrder> gates) {
        SceneObject* o = SceneObject::Create(name);
        for (RewardOrder g : gates) {
            auto* gate = o->AddComponent<SpyGate>();
            gate->order = g;
            gate->paid = &paid;
            gate->label = std::string(name) + "/" + std::to_string(static_cast<int>(g));
        }
        return o;
    }
    /// Frames of 0.02 s of real time, whatever the time scale.
    static void RealFrames(int n) { Engine::Frames(n, 0.02f); }

    ADSEventsManager* ads = nullptr;
    MapAdsManager* facade = nullptr;
    std::vector<std::string> paid;
    std::vector<std::string> events;
};

TEST_F(AdsTest, BlockedAdsPayTheFirstGateAtOnceWithoutPause) {
    ads->BlockADS(true);
    int played = 0;
    ads->AdIsPlayed.Add([&] { ++played; });
    SceneObject* button = Trigger("EraseButton", {RewardOrder::EraseButton, RewardOrder::ObjectButton});
    facade->ShowRewardedAD(button);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], "EraseButton/1");  // the catalogue-button gate comes first
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(played, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ads->cur_rewardedAd_trigger.IsNone());
    facade->ShowInterstitial();  // blocked: nothing
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(AdsTest, RewardedAdPausesThenPaysAndCounts) {
    int played = 0;
    ads->AdIsPlayed.Add([&] { ++played; });
    SceneObject* pickup = Trigger("Bonus", {RewardOrder::Bonus});
    facade->ShowRewardedAD(pickup);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(Prefs::GetInt("Bonus"), 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], R"(Ads {"Rewarded":{"Bonus":1}})");

    const double gameBefore = Time::GameTime();
    RealFrames(static_cast<int>(ads->simulatedAdSeconds / 0.02f) + 2);
    EXPECT_EQ(paid, std::vector<std::string>{"Bonus/3"});
    EXPECT_EQ(played, 1);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_LT(Time::GameTime() - gameBefore, 0.1);  // the game's clock stood still while the ad showed
}

TEST_F(AdsTest, InterstitialWaitsForTheCooldownAndRestartsIt) {
    facade->ShowInterstitial();  // the first 60 s of physics time: refused
    EXPECT_EQ(Time::TimeScale(), 1);
    Step(3000);
    facade->ShowInterstitial();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(Prefs::GetInt("Interstitial"), 1);
    RealFrames(static_cast<int>(ads->simulatedAdSeconds / 0.02f) + 2);
    EXPECT_EQ(Time::TimeScale(), 1);
    Step(2);
    facade->ShowInterstitial();  // a new cooldown started when it closed
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Prefs::GetInt("Interstitial"), 1);
}

TEST_F(AdsTest, SkippedRewardedAdResumesWithoutPaying) {
    ads->simulateSkip = true;
    SceneObject* card = Trigger("Card", {RewardOrder::DownloadButton});
    facade->ShowRewardedAD(card);
    RealFrames(static_cast<int>(ads->simulatedAdSeconds / 0.02f) + 2);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(ads->cur_rewardedAd_trigger.Get(), card);  // remembered until paid
}

TEST_F(AdsTest, PlayTimeIsReportedOnceInGameSeconds) {
    auto* reporter = SceneObject::Create("PlayTime")->AddComponent<PlayTimeReporter>();
    reporter->_map_name = "Big City";
    Step(50);  // 1 s of game time
    Time::SetTimeScale(0);
    Engine::Frames(50, 0.02f);  // paused time does not count
    Time::SetTimeScale(1);
    events.clear();
    reporter->MapClosed();
    reporter->MapClosed();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], R"(map_playtime {"Big City":1.0})");
}

}  // namespace

namespace {

class RewardGatesTest : public AdsTest {};

TEST_F(RewardGatesTest, LockedCatalogueButtonUnlocksAndClicksAfterOnePaidAd) {
    ads->BlockADS(true);
    SceneObject* button = SceneObject::Create("MonsterButton");
    SceneObject* lock = SceneObject::Create("Lock");
    int clicks = 0;
    button->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    auto* gate = button->AddComponent<ObjectButtonRewardManager>();
    gate->isItRewardedObj = true;
    gate->reward_icon = lock;
    lock->SetActive(false);
    Step();
    EXPECT_TRUE(lock->ActiveSelf());  // locked at the start
    gate->WatchRewardedAd();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(gate->isItRewardedObj);
    EXPECT_FALSE(lock->ActiveSelf());
}

TEST_F(RewardGatesTest, EraseButtonIconFollowsItsStoredFlagAndEveryUseCostsAnAd) {
    SceneObject* erase = SceneObject::Create("EraseButton");
    int clicks = 0;
    erase->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    auto* gate = erase->AddComponent<EraseRewardButton>();
    SceneObject* icon = SceneObject::Create("AdIcon");
    icon->SetActive(false);
    gate->rewardIcon = icon;
    gate->ActivateRewardIcon();
    EXPECT_EQ(Prefs::GetInt("EraseButton"), 1);
    gate->WatchRewardedAd();  // an ad shows for it: the counter raises the same key
    EXPECT_EQ(Prefs::GetInt("EraseButton"), 2);
    RealFrames(static_cast<int>(ads->simulatedAdSeconds / 0.02f) + 2);
    EXPECT_EQ(clicks, 1);

    // At the next start the flag reads 2, not 1: the icon is left as the scene sets it.
    SceneObject* copy = Instantiate(*erase);
    copy->name = "EraseButton";
    icon->SetActive(false);
    copy->GetComponent<EraseRewardButton>()->rewardIcon = icon;
    Step();
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(RewardGatesTest, StartButtonOverlayFollowsTheSelectedMap) {
    SceneObject* start = SceneObject::Create("StartButton");
    auto* gate = start->AddComponent<StartSceneButtonRewardManager>();
    SceneObject* overlay = SceneObject::Create("Overlay");
    gate->reward_icon = overlay;
    gate->isItRewardedObj = true;
    Step();
    EXPECT_TRUE(overlay->ActiveSelf());  // its start leaves the overlay alone
    gate->TurnRewardBlocker(false);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(gate->isItRewardedObj);
    gate->TurnRewardBlocker(true);
    EXPECT_TRUE(overlay->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(AdsTest, GameResumesWhenTheAdManagerGoesAwayDuringAnAd) {
    SceneObject* pickup = Trigger("Bonus", {RewardOrder::Bonus});
    facade->ShowRewardedAD(pickup);
    ASSERT_EQ(Time::TimeScale(), 0);
    Destroy(&ads->Owner());
    Engine::Frames(1, 0.02f);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(paid.empty());
}

}  // namespace
