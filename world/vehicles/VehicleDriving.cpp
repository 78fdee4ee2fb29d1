/*
 * Finds the nearest vehicle, seats the player in it and passes the controls on. Update keeps
 * `vehicle` and the matching controller reference current; GetInCar acts on that choice and
 * GetOutCar undoes it. In between, the player's object is inactive and parented to the seat pivot.
 * The driving methods go through the controller references and do nothing when these are empty,
 * while the gun and nitro look for their components on `vehicle` itself.
 */
#include "world/vehicles/VehicleDriving.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/ShootBehaviour.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerManager.h"
#include "world/ui/GravityMoveButtonScript.h"
#include "world/vehicles/CarController.h"
#include "world/vehicles/HelicopterController.h"
#include "world/vehicles/HelicopterShooting.h"
#include "world/vehicles/JetNitroBoostScript.h"
#include "world/vehicles/NitroBoostScript.h"
#include "world/vehicles/PlayerVehicleControllerPanelManagerScript.h"
#include "world/vehicles/SaveRotationForCam.h"
#include "world/vehicles/TankManager.h"
#include "world/vehicles/VehicleRewardManager.h"
#include "world/vehicles/airbaloonflightscript.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

void Show(const engine::Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.Get()) o->SetActive(on);
}

/// The seat pivot of a vehicle that can be entered, or nullptr.
SceneObject* SeatPivot(const SceneObject& vehicle) {
    // GetInCar relies on this test: once it has a pivot, it uses the reward component without
    // checking it for null.
    if (!vehicle.GetComponent<VehicleRewardManager>()) return nullptr;
    auto* seat = vehicle.GetComponent<SaveRotationForCam>();
    return seat ? seat->ob_for_spin.Get() : nullptr;
}

}  // namespace

void VehicleDriving::Awake() { _mobs_controller = engine::FindObjectOfType<MobsController>(true); }

void VehicleDriving::Update() {
    MobsController* registry = _mobs_controller.Get();
    if (!registry) return;
    const Vector3 here = Owner().transform.Position();
    // Also the search limit: a candidate 10000 or more away is not picked, and `vehicle` then
    // keeps its former value.
    float d = 10000;
    auto consider = [&](SceneObject& candidate) {
        const float distance = Vector3::Distance(candidate.transform.Position(), here);
        // The comparison is strict, so at equal distances the earlier candidate wins, and vehicles
        // come before balloons.
        if (distance < d) {
            vehicle = &candidate;
            d = distance;
        }
    };
    for (auto& entry : registry->vehicles)
        if (SceneObject* o = entry.Get()) consider(*o);
    // Balloons are kept in the building list, so they are told apart by their flight script.
    for (auto& entry : registry->buildings)
        if (SceneObject* o = entry.Get(); o && o->GetComponent<airbaloonflightscript>()) consider(*o);

    if (SceneObject* v = vehicle.Get()) {
        if (auto* car = v->GetComponent<CarController>()) {
            _car_controller = car;
            Show(getInButton, true);
        } else if (auto* aircraft = v->GetComponent<HelicopterController>()) {
            _helic_controller = aircraft;
            Show(getInButton, true);
        } else if (auto* balloon = v->GetComponent<airbaloonflightscript>()) {
            _airbaloon_controller = balloon;
            Show(airbaloons_buttons, true);
        }
    }
    // Despite its name, getin_min_dist is the greatest reach: with a value of 5 the buttons are
    // hidden at 5 and shown at 4.9. This runs after the buttons were switched on above, so it has
    // the last word.
    if (d >= getin_min_dist) {
        Show(airbaloons_buttons, false);
        Show(getInButton, false);
    }
}

void VehicleDriving::GetInCar() {
    SceneObject* v = vehicle.Get();
    if (isInCar || !v) return;
    SceneObject* pivot = SeatPivot(*v);
    if (!pivot) return;
    // A reward vehicle only starts the ad request here. Nothing has been changed yet, so the
    // player simply stays on foot.
    if (auto* reward = v->GetComponent<VehicleRewardManager>(); reward->isVehicleForReward) {
        reward->AskForRewardedAD(&Owner());
        return;
    }

    // Set after the last early return, so a refused attempt does not count as seated.
    isInCar = true;
    Show(playerControllerPanel, false);
    if (auto* manager = GetComponent<PlayerManager>())
        if (ChoosingWeapon* weapons = manager->_choosing_weapons_script.Get())
            if (SceneObject* tool = weapons->cur_Weapon.Get(); tool && tool->name == "GravityGun")
                if (GravityMoveButtonScript* grab = gravity_move_but_script.Get()) grab->TakeMode(false);
    if (SceneObject* panel = playerControllerPanel.Get())
        if (auto* manager = panel->GetComponent<PlayerVehicleControllerPanelManagerScript>()) manager->SetOffJoystic();
    engine::Log::Info("Get In");

    engine::Transform& t = Owner().transform;
    t.SetParent(&pivot->transform, true);
    // Taken after parenting and before the move to the seat, so it holds where the player stood
    // relative to the pivot. GetOutCar uses its x and z to put him back on the same side.
    get_in_position_saved = t.LocalPosition();
    t.SetPosition(pivot->transform.Position() + Vector3(0, 1, 0));
    Owner().SetActive(false);

    // Both references are taken anew from the boarded vehicle, so a controller left over from
    // another one nearby gets no input.
    _car_controller = v->GetComponent<CarController>();
    _helic_controller = v->GetComponent<HelicopterController>();
    if (CarController* car = _car_controller.Get()) {
        car->TurnOnOffVehicleControllerPanel(true);
        car->TurnKinematic(false);
    } else if (HelicopterController* aircraft = _helic_controller.Get()) {
        aircraft->TurnOnOffVehicleControllerPanel(true);
        aircraft->TurnPhysics(false);
    }
    if (auto* tank = v->GetComponent<TankManager>()) tank->TurnOnAllSwipers(true);
    // Has to follow the controller lookup, because it works through those references. It starts
    // the ride with nitro off and, in a car, with the throttle at 0.
    NitroBoost(false);
}

void VehicleDriving::GetOutCar() {
    // The method may also be called while on foot. The player is then still restored, but no
    // vehicle is parked, because `vehicle` may be just the nearest one.
    const bool wasSeated = isInCar;
    isInCar = false;
    Show(playerControllerPanel, true);
    engine::Log::Info("Get Out");

    SceneObject& player = Owner();
    engine::Transform& t = player.transform;
    if (t.Parent()) {
        // The saved offset is relative to the pivot, so it must be applied before the parent is
        // removed. A player who stood 2 to the pivot's right returns to x 2, at the fixed height
        // 0.4 and not at his old one.
        t.SetLocalPosition({get_in_position_saved.x, 0.4f, get_in_position_saved.z});
        t.SetParent(nullptr, true);
    }
    player.SetActive(true);
    // The quaternion's first two components taken as degrees: upright, facing the world's forward axis within
    // about a degree.
    const engine::Quaternion q = t.Rotation();
    t.SetEulerAngles({q.x, q.y, 0});

    if (SceneObject* v = wasSeated ? vehicle.Get() : nullptr) {
        if (auto* car = v->GetComponent<CarController>()) {
            car->TurnOnOffVehicleControllerPanel(false);
            car->TurnKinematic(true);
        } else if (auto* aircraft = v->GetComponent<HelicopterController>()) {
            aircraft->TurnOnOffVehicleControllerPanel(false);
            aircraft->TurnPhysics(true);
        }
        if (auto* tank = v->GetComponent<TankManager>()) tank->TurnOnAllSwipers(false);
    }
    // Cleared once the vehicle is parked, so driving input goes nowhere until Update or GetInCar
    // sets a controller again.
    _car_controller.Reset();
    _helic_controller.Reset();
    if (PlayerVehicleControllerPanelManagerScript* panel = veh_panel_contr.Get()) panel->SetUpShootButtinInGetOut();
}

// This and the next three methods reach cars only; with an aircraft boarded the car reference is
// empty and they do nothing.
void VehicleDriving::Go(std::string_view direction) {
    if (CarController* car = _car_controller.Get()) car->Go(direction);
}

void VehicleDriving::ForceToZero(std::string_view direction) {
    if (CarController* car = _car_controller.Get()) car->ForceToZero(direction);
}

void VehicleDriving::SteeringWheelTurn(float value) {
    if (CarController* car = _car_controller.Get()) car->SteeringWheelTurn(value);
}

void VehicleDriving::HandBrake(bool on) {
    if (CarController* car = _car_controller.Get()) car->TurnBreaking(on);
}

void VehicleDriving::NitroBoost(bool on) {
    SceneObject* v = vehicle.Get();
    CarController* car = _car_controller.Get();
    HelicopterController* aircraft = _helic_controller.Get();
    auto* nitro = v ? v->GetComponent<NitroBoostScript>() : nullptr;
    auto* jetNitro = v ? v->GetComponent<JetNitroBoostScript>() : nullptr;
    if (nitro && nitro->nitro_fillAmount >= 0) {
        nitro->TurnNitroBoost(on);
        if (on && car) {
            // The boost holds full throttle by itself, without the drive button.
            car->Go("f");
            car->TurnSmoke(false);
        }
    } else if (jetNitro && jetNitro->nitro_fillAmount >= 0) {
        jetNitro->TurnNitroBoost(on);
        if (on && aircraft) aircraft->isNitroPowerOn = true;
    }
    // Kept outside the nitro branches so that it also covers vehicles without nitro. GetInCar
    // counts on this to reset a plain car.
    if (!on) {
        if (car) {
            // Takes back the throttle the boost set, along with any the driver had set himself.
            car->ForceToZero("f");
            car->TurnSmoke(true);
        } else if (aircraft) {
            aircraft->isNitroPowerOn = false;
        }
    }
    if (nitro) nitro->SetCurFillness();
}

void VehicleDriving::StartVehicleShooting() { VehicleGun(true); }

void VehicleDriving::StopVehicleShooting() { VehicleGun(false); }

void VehicleDriving::VehicleGun(bool on) {
    SceneObject* v = vehicle.Get();
    if (!v) return;
    // Tanks are sorted out first because HelicopterShooting is itself a ShootBehaviour and the two
    // kinds are started through different methods.
    if (v->GetComponent<TankManager>()) {
        if (auto* gun = v->GetComponentInChildren<ShootBehaviour>(true)) {
            if (on)
                gun->StartShooting();
            else
                gun->StopShooting();
        }
    } else if (auto* gun = v->GetComponentInChildren<HelicopterShooting>(true)) {
        if (on)
            gun->StartHelicopterShooting();
        else
            gun->StopHelicopterShooting();
    }
}

// Needs no boarding: the order goes to the balloon that Update last found nearest.
void VehicleDriving::AirbaloonGoUp(int direction) {
    if (airbaloonflightscript* balloon = _airbaloon_controller.Get()) balloon->FlightDir(direction);
}
