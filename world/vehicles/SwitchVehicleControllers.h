#pragma once
// The switch between the vehicle panel's control schemes (drive buttons, steering wheel, ...). The chosen
// scheme's index is kept under the preference key "CurVehicleControllers"; an index past the last scheme shows
// none, and the scheme button then starts again from the first.
// Threading: main thread only.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class VehicleDriving;

/// On the vehicle panel.
class SwitchVehicleControllers : public engine::Behaviour<SwitchVehicleControllers> {
public:
    /// Preference key of the chosen scheme (int; missing reads 0).
    static constexpr std::string_view kPrefKey = "CurVehicleControllers";

    std::vector<engine::Ref<engine::SceneObject>> v_controllers;        ///< the control schemes
    std::vector<engine::Ref<engine::SceneObject>> v_controllers_icons;  ///< their icons, same order
    engine::Ref<VehicleDriving> _vehicle_driving;
    int curVehContrINDEX = 0;  ///< the scheme shown

    /// The scheme button: steering back to 0, then the next scheme (the first after the last), saved.
    void SwitchVehicleControllersMethod();
    /// Shows the scheme and icon at `curVehContrINDEX` and hides the others.
    void TurnOnCurrentControllers() { TurnOnNeededControllersByIndex(curVehContrINDEX); }
    /// Shows only scheme `index` and its icon.
    void TurnOnNeededControllersByIndex(int index);
    /// Hides every scheme and icon (the aircraft panel).
    void TurnOffAllTheControllers() { TurnOnNeededControllersByIndex(-1); }

    /// Reads the saved scheme and shows it.
    void Awake() override;
};
