#pragma once
// The base of every reward gate: a component on the object that asked for a rewarded ad, whose hook the ad
// manager calls when the ad pays. When a trigger carries several gates, the one of the lowest order is paid.

#include "engine/core/Component.h"

/// Order in which the ad manager looks for gates on a trigger.
enum class RewardOrder {
    ObjectButton = 1,    ///< catalogue buttons and the map start button
    EraseButton = 2,     ///< buttons whose every use costs an ad
    Bonus = 3,           ///< bonus pickups
    Vehicle = 4,         ///< locked vehicles
    DownloadButton = 5,  ///< downloadable cards
};

/// Derive a gate with engine::Behaviour<Gate, RewardHook>.
class RewardHook : public engine::Component {
public:
    /// Where the gate stands in the payout order.
    virtual RewardOrder Order() const = 0;
    /// One payout.
    virtual void PayReward() = 0;
    /// The ad was not ready; true when the ad manager should forget the trigger.
    virtual bool RewardFailed() { return false; }
};
