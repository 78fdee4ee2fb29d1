/*
 * Turns a press into gunfire and a registry wake-up, and a release into a stop; an empty reference
 * skips only its own call.
 */
#include "world/vehicles/VehicleShootButtonScript.h"

#include "world/player/MobsController.h"
#include "world/vehicles/VehicleDriving.h"

void VehicleShootButtonScript::TurnShooting(bool turn) {
    VehicleDriving* driving = veh_driving_script.Get();
    if (turn) {
        if (driving) driving->StartVehicleShooting();
        if (MobsController* registry = mobs_contr.Get()) registry->TurnOnSmthActive();
        return;
    }
    if (driving) driving->StopVehicleShooting();
}
