#pragma once
// Helpers of a control panel: the forced release of its floating stick when the panel takes over, and the gun
// switched off when the player gets out.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class FloatingJoystick;
}
class VehicleShootButtonScript;

/// On a control panel (the on-foot panel and the vehicle panel).
class PlayerVehicleControllerPanelManagerScript
    : public engine::Behaviour<PlayerVehicleControllerPanelManagerScript> {
public:
    engine::Ref<engine::FloatingJoystick> float_joyst;         ///< the floating stick of this panel
    engine::Ref<VehicleShootButtonScript> veh_shoot_but_script; ///< the vehicle gun button

    /// Releases the stick without a touch event.
    void SetOffJoystic();
    /// Stops the vehicle gun.
    void SetUpShootButtinInGetOut();
};
