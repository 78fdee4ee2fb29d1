#pragma once
// The alternating two-barrel gun of helicopters and jets. This holds the switch that the vehicle gun button
// uses; the muzzles, the cadence and the shots grow here.
// Threading: main thread only.

#include "weapons/ShootBehaviour.h"

/// On helicopters and jets.
class HelicopterShooting : public engine::Behaviour<HelicopterShooting, ShootBehaviour> {
public:
    bool isShooting = false;  ///< the gun fires while set

    void StartHelicopterShooting() { isShooting = true; }
    void StopHelicopterShooting() { isShooting = false; }
};
