#pragma once
// The ad manager: one interstitial, one rewarded ad, the interstitial cooldown, rewards paid to the gate that
// asked (the trigger), the pause of the game while an ad it paused for shows, and the debug block flag.
//
// Ads are simulated: they are always loaded, show for `simulatedAdSeconds` of real time (the game clock stands
// still while they show) and then close; a rewarded ad pays just before it closes unless `simulateSkip` is set.
// Threading: main thread only.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class RewardHook;

/// Survives scene loads (scene data marks it so).
class ADSEventsManager : public engine::Behaviour<ADSEventsManager> {
public:
    engine::Ref<engine::SceneObject> cur_rewardedAd_trigger;  ///< the gate that asked for the last rewarded ad
    bool isReloading = false;       ///< the interstitial cooldown runs
    bool watched_ad = false;        ///< an ad just ended: the next physics step restarts the cooldown
    float waiting_time = 60;        ///< cooldown left, seconds
    float cool_down_delay = 60;     ///< cooldown after an ad, seconds
    bool isADSblocked = false;      ///< debug block: rewards pay at once, interstitials never show
    engine::Event<> AdIsPlayed;     ///< raised each time a rewarded ad pays
    float simulatedAdSeconds = 2;   ///< real seconds a simulated ad stays on screen
    bool simulateSkip = false;      ///< a simulated rewarded ad closes without paying
    bool isAdShowing = false;       ///< a simulated ad is on screen

    /// Shows the interstitial when allowed.
    void ShowInterstitial();
    /// Shows a rewarded ad on behalf of `trigger`, or pays it at once while ads are blocked.
    void ShowRewarded(engine::SceneObject* trigger);
    /// The rewarded ad was not ready.
    void RewardFailed();
    /// Pauses (true) or resumes (false) the game.
    void StopTheGame(bool stop);
    /// The debug switch's entry.
    void BlockADS(bool block) { isADSblocked = block; }
    /// True: the simulated rewarded ad is always loaded.
    bool IsAdReady() const { return true; }

    // Ad callbacks.
    void OnInterstitialHiddenEvent();
    void OnRewardedAdHiddenEvent();
    void OnRewardedAdReceivedRewardEvent();

    /// Counts and reports a rewarded ad under `name`.
    void ReportRewardADSToAnalytics(std::string_view name);

    void FixedUpdate() override;
    void OnDisable() override;

private:
    void ReportToAnalytics(std::string_view type);
    /// Calls the hook of the first gate on the trigger; false when it carries none.
    bool PayTrigger(engine::SceneObject& trigger);
    void ShowSimulated(bool rewarded);
};
