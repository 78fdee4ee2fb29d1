#pragma once
// The map's restart button: an interstitial, then the map is cleared in place 0.1 s of game time later. An
// interstitial that shows holds the time scale at 0, so the clean-up runs 0.1 s after it closes.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class UImanagerScript;
class MapAdsManager;

class RestartButton : public engine::Behaviour<RestartButton> {
public:
    static constexpr float kCleanUpDelay = 0.1f;  ///< seconds of game time after the interstitial request

    engine::Ref<UImanagerScript> _UImanagerScript;  ///< the scene's HUD hub
    engine::Ref<MapAdsManager> _mapAdsManager;      ///< the scene's ad facade

    /// Asks for an interstitial, then starts the wait for the clean-up.
    void Restart();

private:
    engine::Routine CleanUpAfterDelay();
};
