#pragma once
// The reward gate of a button whose every use costs a rewarded ad (the map's erase button). The preference
// integer under the button's object name is its icon flag; the rewarded-ad counter adds to the same key.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "monetization/RewardHook.h"

/// On the erase button (beside its engine Button).
class EraseRewardButton : public engine::Behaviour<EraseRewardButton, RewardHook> {
public:
    engine::Ref<engine::SceneObject> rewardIcon;  ///< the ad overlay

    /// Shows the icon when the stored flag is exactly 1.
    void Start() override;
    /// Asks the ad manager for a rewarded ad for this button.
    void WatchRewardedAd();
    /// The payout: the button's click.
    void ADwatched();
    /// Shows the icon and stores 1 under the object's name.
    void ActivateRewardIcon();
    void SetNewInt1();

    RewardOrder Order() const override { return RewardOrder::EraseButton; }
    void PayReward() override { ADwatched(); }
};
