#pragma once
// The reward gate of a locked catalogue button: the lock overlay until a rewarded ad pays, then the button's
// own click, as a tap would give it. The unlock lasts for the life of the button.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "monetization/RewardHook.h"

/// On a catalogue button (beside its engine Button).
class ObjectButtonRewardManager : public engine::Behaviour<ObjectButtonRewardManager, RewardHook> {
public:
    bool isItRewardedObj = false;                 ///< the button is locked
    engine::Ref<engine::SceneObject> reward_icon; ///< the lock overlay

    /// Shows the overlay while locked.
    void Start() override;
    /// Asks the scene's ad facade for a rewarded ad for this button.
    void WatchRewardedAd();
    /// The payout: unlocks, hides the overlay and clicks the button.
    void ADwatched();

    RewardOrder Order() const override { return RewardOrder::ObjectButton; }
    void PayReward() override { ADwatched(); }
};
