#pragma once
// The HUD button with which the seated player fires the vehicle's gun. This holds the press and release; the
// button's drag back to its resting place grows here.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MobsController;
class VehicleDriving;

/// On the HUD's vehicle gun button.
class VehicleShootButtonScript : public engine::Behaviour<VehicleShootButtonScript> {
public:
    engine::Ref<VehicleDriving> veh_driving_script;  ///< the player's VehicleDriving
    engine::Ref<MobsController> mobs_contr;          ///< the scene's registry

    /// Press (true): the vehicle's gun fires and the map wakes. Release (false): the gun stops.
    void TurnShooting(bool turn);
};
