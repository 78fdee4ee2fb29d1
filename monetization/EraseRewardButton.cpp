/*
 * Links a button to the rewarded-ad flow: WatchRewardedAd names the button's object as the
 * trigger, and the payout comes back through PayReward and invokes the button's click listeners.
 */
#include "monetization/EraseRewardButton.h"

#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "monetization/ADSEventsManager.h"
#include "monetization/MapAdsManager.h"

void EraseRewardButton::Start() {
    if (engine::Prefs::GetInt(Owner().name) == 1)
        if (engine::SceneObject* icon = rewardIcon.Get()) icon->SetActive(true);
}

void EraseRewardButton::WatchRewardedAd() {
    auto* facade = engine::FindObjectOfType<MapAdsManager>();
    // A missing facade or an empty manager reference ends the request quietly.
    if (ADSEventsManager* ads = facade ? facade->adsEventManager.Get() : nullptr) ads->ShowRewarded(&Owner());
}

void EraseRewardButton::ADwatched() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Invoke();
}

void EraseRewardButton::ActivateRewardIcon() {
    if (engine::SceneObject* icon = rewardIcon.Get()) icon->SetActive(true);
    SetNewInt1();
}

void EraseRewardButton::SetNewInt1() { engine::Prefs::SetInt(Owner().name, 1); }
