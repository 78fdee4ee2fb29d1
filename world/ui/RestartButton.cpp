/*
 * Requests an ad, then clears the map through the HUD from a coroutine, so Restart returns before
 * the clean-up has run.
 */
#include "world/ui/RestartButton.h"

#include "engine/core/Log.h"
#include "monetization/MapAdsManager.h"
#include "world/ui/UImanagerScript.h"

void RestartButton::Restart() {
    if (MapAdsManager* ads = _mapAdsManager.Get()) ads->ShowInterstitial();
    // The wait starts even when no ad manager is set.
    StartCoroutine(CleanUpAfterDelay());
}

engine::Routine RestartButton::CleanUpAfterDelay() {
    co_await engine::WaitForSeconds(kCleanUpDelay);
    if (UImanagerScript* hud = _UImanagerScript.Get())
        hud->CleanUp();
    else
        engine::Log::Warning("RestartButton: no HUD to clean the map up");
}
