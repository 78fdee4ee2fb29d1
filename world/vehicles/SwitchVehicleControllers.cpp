/*
 * Cycles through the control schemes by index and saves the choice, so the next Awake shows it
 * again.
 */
#include "world/vehicles/SwitchVehicleControllers.h"

#include "engine/core/Prefs.h"
#include "world/vehicles/VehicleDriving.h"

void SwitchVehicleControllers::Awake() {
    curVehContrINDEX = engine::Prefs::GetInt(kPrefKey);
    TurnOnCurrentControllers();
}

void SwitchVehicleControllers::SwitchVehicleControllersMethod() {
    // A scheme hidden in mid-turn could otherwise leave its last steering value on the car.
    if (VehicleDriving* driving = _vehicle_driving.Get()) driving->SteeringWheelTurn(0);
    ++curVehContrINDEX;
    // With three schemes 2 becomes 3 and wraps to 0; a saved index outside the list also ends at
    // 0.
    if (curVehContrINDEX >= static_cast<int>(v_controllers.size()) || curVehContrINDEX < 0) curVehContrINDEX = 0;
    engine::Prefs::SetInt(kPrefKey, curVehContrINDEX);
    TurnOnCurrentControllers();
}

void SwitchVehicleControllers::TurnOnNeededControllersByIndex(int index) {
    auto showOnly = [index](const std::vector<engine::Ref<engine::SceneObject>>& objects) {
        // An index of -1 matches no entry, which hides them all.
        for (size_t i = 0; i < objects.size(); ++i)
            if (engine::SceneObject* o = objects[i].Get()) o->SetActive(static_cast<int>(i) == index);
    };
    showOnly(v_controllers);
    showOnly(v_controllers_icons);
}
