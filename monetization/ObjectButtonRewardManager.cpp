/*
 * Asks for an ad on behalf of its own object and, when paid, unlocks the button and clicks it.
 */
#include "monetization/ObjectButtonRewardManager.h"

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "monetization/MapAdsManager.h"

void ObjectButtonRewardManager::Start() {
    if (engine::SceneObject* icon = reward_icon.Get()) icon->SetActive(isItRewardedObj);
}

void ObjectButtonRewardManager::WatchRewardedAd() {
    if (auto* facade = engine::FindObjectOfType<MapAdsManager>()) facade->ShowRewardedAD(&Owner());
}

void ObjectButtonRewardManager::ADwatched() {
    // Cleared before the click, so that listeners reading the flag find the button unlocked.
    isItRewardedObj = false;
    if (engine::SceneObject* icon = reward_icon.Get()) icon->SetActive(false);
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Invoke();
}
