#pragma once
// Flight of helicopters and jets. This holds what getting in and out and the nitro button use: the parked state,
// the nitro flag and the shared vehicle panel with the aircraft's camera; stick flight, the rotors and the
// car controls of the shared panel grow here.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class LookAroundScript;

/// On every helicopter and jet.
class HelicopterController : public engine::Behaviour<HelicopterController> {
public:
    engine::Ref<engine::SceneObject> _vehicle_contr_panel;  ///< the vehicle panel shared with cars
    engine::Ref<LookAroundScript> panel_of_car_cam_rotation;  ///< the panel's look area
    engine::Ref<engine::SceneObject> _car_camera;           ///< the aircraft's camera
    bool isPhysicsOn = true;     ///< parked: the body is left to the physics engine
    bool isNitroPowerOn = false; ///< straight-ahead flight at full speed

    /// Parks (true) or takes over (false) the aircraft.
    void TurnPhysics(bool on) { isPhysicsOn = on; }
    /// Shows or hides the vehicle panel and the aircraft's camera; the panel's look area turns the aircraft.
    void TurnOnOffVehicleControllerPanel(bool on);
};
