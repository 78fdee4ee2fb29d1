#pragma once
// The per-scene facade through which scenes and reward gates reach the ad manager that outlives scene loads.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ADSEventsManager;

/// One per map and menu scene.
class MapAdsManager : public engine::Behaviour<MapAdsManager> {
public:
    engine::Ref<ADSEventsManager> adsEventManager;  ///< the ad manager; none when the game has none

    /// Finds the ad manager of the loaded scenes.
    void Start() override;
    /// Forwards to the ad manager; nothing without one.
    void ShowInterstitial();
    /// Forwards `trigger` to the ad manager; nothing without one.
    void ShowRewardedAD(engine::SceneObject* trigger);
};
