#pragma once
// The player's entry into, exit from and driving of the nearest vehicle.
//
// Each frame on foot the nearest live vehicle of the registry (and the nearest balloon among its buildings) is
// taken as `vehicle`; within `getin_min_dist` its button shows: the get-in button for cars, trucks, tanks,
// helicopters and jets, the burner buttons for balloons. Getting in parents the player to the vehicle's seat
// pivot and deactivates him (his camera, touch areas and per-frame work stop) and hands the controls to the
// vehicle's panel; getting out puts him beside the seat, upright, and gives the on-foot panel back.
// Threading: main thread only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

class CarController;
class GravityMoveButtonScript;
class HelicopterController;
class MobsController;
class PlayerVehicleControllerPanelManagerScript;
class airbaloonflightscript;

/// On the player. While seated the player object is inactive and parented to the vehicle's seat pivot.
class VehicleDriving : public engine::Behaviour<VehicleDriving> {
public:
    engine::Ref<MobsController> _mobs_controller;      ///< found in the scene on creation
    engine::Ref<engine::SceneObject> vehicle;          ///< the nearest vehicle found so far, or the one sat in
    engine::Ref<CarController> _car_controller;        ///< the current car
    engine::Ref<HelicopterController> _helic_controller;  ///< the current helicopter or jet
    engine::Ref<airbaloonflightscript> _airbaloon_controller;  ///< the nearest balloon
    float getin_min_dist = 5;                          ///< reach of the get-in and balloon buttons, metres
    engine::Ref<engine::SceneObject> getInButton;
    engine::Ref<engine::SceneObject> airbaloons_buttons;     ///< the balloon's burner buttons
    engine::Ref<engine::SceneObject> playerControllerPanel;  ///< the on-foot control panel
    engine::Vector3 get_in_position_saved;  ///< the player's position relative to the seat pivot when he got in
    bool isInCar = false;                   ///< the player sits in a vehicle
    engine::Ref<GravityMoveButtonScript> gravity_move_but_script;
    engine::Ref<PlayerVehicleControllerPanelManagerScript> veh_panel_contr;

    /// The get-in button (and the payout of a locked vehicle's ad): enters `vehicle`, or asks for the ad of a
    /// locked one. Nothing for a vehicle without a reward gate or a seat pivot.
    void GetInCar();
    /// The get-out button, the restart, vehicle destruction and crashes: beside the seat pivot at the
    /// horizontal offset he got in at, 0.4 above it, upright and active again.
    void GetOutCar();
    /// Press and release of the drive buttons, forwarded to the current car.
    void Go(std::string_view direction);
    void ForceToZero(std::string_view direction);
    /// Sets the current car's steering.
    void SteeringWheelTurn(float value);
    /// Sets the current car's brakes.
    void HandBrake(bool on);
    /// The nitro button.
    void NitroBoost(bool on);
    /// The vehicle gun button: the tank's gun or the aircraft's gun.
    void StartVehicleShooting();
    void StopVehicleShooting();
    /// The balloon burner buttons, forwarded to the nearest balloon.
    void AirbaloonGoUp(int direction);

    void Awake() override;
    /// Finds the nearest vehicle and shows its button (only runs on foot: the seated player is inactive).
    void Update() override;

private:
    void VehicleGun(bool on);
};

// A vehicle's kind is read from the components of `vehicle`, the object actually entered or left, never from
// the controller references alone: those keep the last car and aircraft seen, so after walking past a car to a
// helicopter the car reference is stale. Getting in sets both references from `vehicle` (none for the kind it
// is not), so the drive buttons, the nitro and getting out act on the vehicle sat in.
