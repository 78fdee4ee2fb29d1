#pragma once
// A map with the player rig, the vehicle panel wired the way a map wires it, and builders for drivable vehicles:
// a car (a body resting on its box, no wheels), a helicopter and a balloon, each registered where the game
// registers it. Vehicles are built inactive and activated once complete, as a copied template wakes.

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FloatingJoystick.h"
#include "tests/world/RigScene.h"
#include "world/player/LookAroundScript.h"
#include "world/vehicles/CarController.h"
#include "world/vehicles/HelicopterController.h"
#include "world/vehicles/PlayerVehicleControllerPanelManagerScript.h"
#include "world/vehicles/SaveRotationForCam.h"
#include "world/vehicles/VehicleDriving.h"
#include "world/vehicles/VehicleHealthManager.h"
#include "world/vehicles/VehicleRewardManager.h"
#include "world/vehicles/airbaloonflightscript.h"

namespace vs::test {

class VehicleScene : public RigScene {
protected:
    void BuildExtras(engine::Scene& scene) override {
        using engine::SceneObject;
        SceneObject* hud = rig.hud;
        onFootPanel = SceneObject::Create("OnFootPanel", &hud->transform);
        onFootStick = SceneObject::Create("Stick", &onFootPanel->transform)->AddComponent<engine::FloatingJoystick>();
        auto* onFootManager = onFootPanel->AddComponent<PlayerVehicleControllerPanelManagerScript>();
        onFootManager->float_joyst = onFootStick;
        getInButton = SceneObject::Create("GetInButton", &onFootPanel->transform);
        getInButton->SetActive(false);
        balloonButtons = SceneObject::Create("BalloonButtons", &onFootPanel->transform);
        balloonButtons->SetActive(false);

        vehiclePanel = SceneObject::Create("VehiclePanel", &hud->transform);
        panelManager = vehiclePanel->AddComponent<PlayerVehicleControllerPanelManagerScript>();
        panelStick = SceneObject::Create("FlightStick", &vehiclePanel->transform)->AddComponent<engine::FloatingJoystick>();
        panelManager->float_joyst = panelStick;
        vehicleLook = SceneObject::Create("VehicleLook", &vehiclePanel->transform)->AddComponent<LookAroundScript>();
        vehiclePanel->SetActive(false);

        driving = rig.player->GetComponent<VehicleDriving>();
        driving->getInButton = getInButton;
        driving->airbaloons_buttons = balloonButtons;
        driving->playerControllerPanel = onFootPanel;
        driving->veh_panel_contr = panelManager;
        BuildMoreExtras(scene);
    }
    virtual void BuildMoreExtras(engine::Scene& /*scene*/) {}

    /// The player's position (his capsule's centre).
    engine::Vector3 PlayerAt() const { return rig.player->transform.Position(); }

    /// The parts every drivable vehicle carries: a kinematic body on a 2 x 1 x 4 box, the seat pivot 1 above
    /// the root, the reward gate, the health with its wreck, and the camera.
    engine::SceneObject* Drivable(const std::string& name, engine::Vector3 position, bool locked) {
        using engine::SceneObject;
        SceneObject* v = SceneObject::Create(name);
        v->SetActive(false);
        v->transform.SetPosition(position);
        v->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 4});
        v->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        SceneObject* seat = SceneObject::Create("Seat", &v->transform);
        seat->transform.SetLocalPosition({0, 1, 0});
        auto* pivot = v->AddComponent<SaveRotationForCam>();
        pivot->ground = v;
        pivot->ob_for_spin = seat;
        SceneObject* marker = SceneObject::Create("RewardMarker", &v->transform);
        marker->SetActive(false);
        auto* reward = v->AddComponent<VehicleRewardManager>();
        reward->isVehicleForReward = locked;
        reward->reward_video_cam = marker;
        SceneObject* wreck = SceneObject::Create("Wreck", &v->transform);
        wreck->SetActive(false);
        auto* health = v->AddComponent<VehicleHealthManager>();
        health->rotation_keeper = seat;
        health->bursted_vehicle = wreck;
        SceneObject* cam = SceneObject::Create("Camera", &seat->transform);
        cam->SetActive(false);
        return v;
    }
    static engine::SceneObject* Part(engine::SceneObject* v, const char* path) {
        engine::Transform* t = v->transform.Find(path);
        return t ? &t->Owner() : nullptr;
    }

    /// A car registered in `vehicles`; it brakes while parked.
    engine::SceneObject* Car(engine::Vector3 position, bool locked = false, const std::string& name = "Car") {
        engine::SceneObject* v = Drivable(name, position, locked);
        auto* car = v->AddComponent<CarController>();
        car->_vehicle_contr_panel = vehiclePanel;
        car->_car_camera = Part(v, "Seat/Camera");
        car->panel_of_car_cam_rotation = vehicleLook;
        car->breakForce = 3000;
        v->SetActive(true);
        registry->vehicles.push_back(v);
        return v;
    }
    /// A helicopter registered in `vehicles`.
    engine::SceneObject* Helicopter(engine::Vector3 position) {
        engine::SceneObject* v = Drivable("Helicopter", position, false);
        auto* flight = v->AddComponent<HelicopterController>();
        flight->_vehicle_contr_panel = vehiclePanel;
        flight->_car_camera = Part(v, "Seat/Camera");
        flight->panel_of_car_cam_rotation = vehicleLook;
        v->SetActive(true);
        registry->vehicles.push_back(v);
        return v;
    }
    /// A hot-air balloon registered in `buildings`.
    engine::SceneObject* Balloon(engine::Vector3 position) {
        engine::SceneObject* v = engine::SceneObject::Create("Balloon");
        v->transform.SetPosition(position);
        v->AddComponent<airbaloonflightscript>();
        registry->buildings.push_back(v);
        return v;
    }

    engine::SceneObject* onFootPanel = nullptr;
    engine::FloatingJoystick* onFootStick = nullptr;
    engine::SceneObject* getInButton = nullptr;
    engine::SceneObject* balloonButtons = nullptr;
    engine::SceneObject* vehiclePanel = nullptr;
    PlayerVehicleControllerPanelManagerScript* panelManager = nullptr;
    engine::FloatingJoystick* panelStick = nullptr;
    LookAroundScript* vehicleLook = nullptr;
    VehicleDriving* driving = nullptr;
};

}  // namespace vs::test
