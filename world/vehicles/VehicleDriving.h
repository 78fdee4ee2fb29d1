#pragma once
// The player's entry into and exit from the nearest vehicle. This holds what the HUD and the registry call:
// whether the player sits in a vehicle and the exit; choosing, entering and driving vehicles grow here.

#include "engine/core/Component.h"

/// On the player.
class VehicleDriving : public engine::Behaviour<VehicleDriving> {
public:
    bool isInCar = false;  ///< the player sits in a vehicle

    /// Takes the player out of the vehicle he sits in; nothing when he is on foot.
    void GetOutCar() { isInCar = false; }
};
