#pragma once
// A vehicle locked behind a rewarded ad. The get-in button asks the scene's ad facade for an ad with the vehicle
// as the trigger instead of seating the player; when the ad pays, the lock opens and the player who asked gets
// in. The unlock lasts while this vehicle exists: a new copy of a locked template is locked again.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "monetization/RewardHook.h"

/// On every drivable vehicle (getting in needs it, locked or not).
class VehicleRewardManager : public engine::Behaviour<VehicleRewardManager, RewardHook> {
public:
    bool isVehicleForReward = false;                  ///< locked; false once unlocked
    engine::Ref<engine::SceneObject> reward_video_cam; ///< the rewarded-ad marker over the vehicle; may be absent
    engine::Ref<engine::SceneObject> player;          ///< the player object that asked

    /// Asks for a rewarded ad on behalf of `asker`, with this vehicle as the trigger.
    void AskForRewardedAD(engine::SceneObject* asker);
    /// The reward hook: unlocks the vehicle and seats the player who asked in his nearest vehicle.
    void GetInThisCar();
    bool ReturnCurRewardStatus() const { return isVehicleForReward; }

    RewardOrder Order() const override { return RewardOrder::Vehicle; }
    void PayReward() override { GetInThisCar(); }

    /// Shows the marker of a locked vehicle.
    void Awake() override;
};
