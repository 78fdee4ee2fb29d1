/*
 * Runs simulated ads as coroutines and pauses the game by setting the time scale to 0. A rewarded
 * request stores its trigger, waits out the ad, then pays the trigger's lowest-order hook through
 * PayTrigger. The ad callbacks resume the game and may set `watched_ad`, which FixedUpdate turns
 * into a new interstitial cooldown.
 */
#include "monetization/ADSEventsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "monetization/AnalyticsEvents.h"
#include "monetization/RewardHook.h"

using engine::SceneObject;

namespace {

// Waits in real time because the game clock is stopped; a wait in game time would not end. The
// reward comes before the hidden callback, and a skipped ad gets only the latter, so it starts no
// cooldown.
engine::Routine SimulatedAd(ADSEventsManager* ads, float seconds, bool rewarded) {
    co_await engine::WaitForSecondsRealtime(seconds);
    ads->isAdShowing = false;
    if (rewarded) {
        if (!ads->simulateSkip) ads->OnRewardedAdReceivedRewardEvent();
        ads->OnRewardedAdHiddenEvent();
    } else {
        ads->OnInterstitialHiddenEvent();
    }
}

}  // namespace

void ADSEventsManager::ShowInterstitial() {
    if (isADSblocked) return;
    if (isReloading) return;
    ReportToAnalytics("Interstitial");
    ShowSimulated(false);
    StopTheGame(true);
}

void ADSEventsManager::ShowRewarded(SceneObject* trigger) {
    cur_rewardedAd_trigger = trigger;
    isReloading = false;
    if (isADSblocked) {
        if (!trigger) return;
        // While blocked there is no ad, pause or report, and AdIsPlayed is not raised. The trigger
        // is forgotten only if a hook was paid.
        if (PayTrigger(*trigger)) cur_rewardedAd_trigger.Reset();
        return;
    }
    if (trigger) ReportRewardADSToAnalytics(trigger->name);
    ShowSimulated(true);
    StopTheGame(true);
}

void ADSEventsManager::RewardFailed() {
    SceneObject* trigger = cur_rewardedAd_trigger.Get();
    if (!trigger) return;
    // The first hook to answer true clears the trigger, and later hooks are not asked.
    for (RewardHook* hook : trigger->GetComponents<RewardHook>())
        if (hook->RewardFailed()) {
            cur_rewardedAd_trigger.Reset();
            return;
        }
}

void ADSEventsManager::StopTheGame(bool stop) { engine::Time::SetTimeScale(stop ? 0.0f : 1.0f); }

void ADSEventsManager::OnInterstitialHiddenEvent() {
    engine::Log::Info("Hidden");
    StopTheGame(false);
    watched_ad = true;
}

void ADSEventsManager::OnRewardedAdHiddenEvent() {
    engine::Log::Info("Hidden");
    StopTheGame(false);
}

void ADSEventsManager::OnRewardedAdReceivedRewardEvent() {
    AdIsPlayed.Invoke();
    if (SceneObject* trigger = cur_rewardedAd_trigger.Get())
        if (PayTrigger(*trigger)) cur_rewardedAd_trigger.Reset();
    StopTheGame(false);
    watched_ad = true;
}

void ADSEventsManager::FixedUpdate() {
    if (waiting_time > 0) {
        waiting_time -= 0.02f;
        isReloading = true;
    } else {
        isReloading = false;
    }
    // Runs after the countdown so that an ad that just ended overrides the `isReloading` value set
    // above in the same step.
    if (watched_ad) {
        isReloading = true;
        watched_ad = false;
        waiting_time = cool_down_delay;
    }
}

bool ADSEventsManager::PayTrigger(SceneObject& trigger) {
    RewardHook* first = nullptr;
    for (RewardHook* hook : trigger.GetComponents<RewardHook>())
        if (!first || hook->Order() < first->Order()) first = hook;
    if (!first) return false;
    first->PayReward();
    return true;
}

void ADSEventsManager::ReportToAnalytics(std::string_view type) {
    int n = AnalyticsEvents::Count(type);
    AnalyticsEvents::Send("Ads", engine::Json{{std::string(type), n}});
    engine::Log::Info("{0} {1}", type, n);
}

void ADSEventsManager::ReportRewardADSToAnalytics(std::string_view name) {
    int n = AnalyticsEvents::Count(name);
    AnalyticsEvents::Send("Ads", engine::Json{{"Rewarded", engine::Json{{std::string(name), n}}}});
    engine::Log::Info("{0} {1}", name, n);
}

void ADSEventsManager::OnDisable() {
    // The ad ends with the manager; a game paused for it must not stay paused.
    if (!isAdShowing) return;
    isAdShowing = false;
    StopTheGame(false);
}

void ADSEventsManager::ShowSimulated(bool rewarded) {
    isAdShowing = true;
    StartCoroutine(SimulatedAd(this, simulatedAdSeconds, rewarded));
}
