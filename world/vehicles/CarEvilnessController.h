#pragma once
// The hostile-vehicle brain. This holds the arming flag that the registry and the HUD switch and the flags the
// gravity gun reads and writes; the chase, the ramming and the transformation itself grow here.

#include "engine/core/Component.h"

/// On a vehicle turned hostile (listed in `MobsController.evil_cars`).
class CarEvilnessController : public engine::Behaviour<CarEvilnessController> {
public:
    bool _isActivated = false;             ///< armed: the vehicle chases and rams the player
    bool isAlreadyEvil = false;            ///< the vehicle has been turned hostile
    bool isGrabbedWithGravityGun = false;  ///< the gravity gun carries the vehicle
};
