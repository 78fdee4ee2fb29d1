/*
 * Looks up the ad manager once in Start and forwards requests to it; while the reference is empty,
 * they do nothing.
 */
#include "monetization/MapAdsManager.h"

#include "engine/core/Objects.h"
#include "monetization/ADSEventsManager.h"

void MapAdsManager::Start() { adsEventManager = engine::FindObjectOfType<ADSEventsManager>(); }

void MapAdsManager::ShowInterstitial() {
    if (ADSEventsManager* ads = adsEventManager.Get()) ads->ShowInterstitial();
}

void MapAdsManager::ShowRewardedAD(engine::SceneObject* trigger) {
    if (ADSEventsManager* ads = adsEventManager.Get()) ads->ShowRewarded(trigger);
}
