/*
 * Ends input that is still held when control changes hands, by releasing the stick and switching
 * off the gun; an empty reference is skipped.
 */
#include "world/vehicles/PlayerVehicleControllerPanelManagerScript.h"

#include "engine/ui/FloatingJoystick.h"
#include "world/player/FakeOnPointerUp.h"
#include "world/vehicles/VehicleShootButtonScript.h"

void PlayerVehicleControllerPanelManagerScript::SetOffJoystic() {
    if (engine::FloatingJoystick* stick = float_joyst.Get()) FakeOnPointerUp(*stick);
}

void PlayerVehicleControllerPanelManagerScript::SetUpShootButtinInGetOut() {
    if (VehicleShootButtonScript* gun = veh_shoot_but_script.Get()) gun->TurnShooting(false);
}
