/*
 * Keeps the driver's wishes as plain fields and applies them to the wheels once a frame. Go,
 * ForceToZero, the steering wheel and the brake switch write only those fields, and LateUpdate
 * turns them into torque and steering, so an input stays in force until something writes it again.
 * TurnOffTheWheels and OnTriggerStay work as a pair: the first swaps the simulated wheels for a
 * static copy, the second swaps them back on the ground.
 */
#include "world/vehicles/CarController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "world/player/LookAroundScript.h"
#include "world/player/MobsController.h"
#include "world/vehicles/PlayerVehicleControllerPanelManagerScript.h"
#include "world/vehicles/VehicleDriving.h"

using engine::SceneObject;
using engine::WheelCollider;

namespace {

void Show(const engine::Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void CarController::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    // Read once at creation, because OnTriggerStay later writes this value back over whatever drag
    // the body has by then.
    if (engine::Rigidbody* body = _rigidbody.Get()) drag_value = body->Drag();
    if (auto* registry = engine::FindObjectOfType<MobsController>(true))
        if (SceneObject* player = registry->_player.Get()) _vehicle_driving = player->GetComponent<VehicleDriving>();
}

void CarController::Go(std::string_view direction) {
    if (direction == "f")
        verticalInput = 1;
    else if (direction == "b")
        verticalInput = -1;
    if (direction == "r")
        horizontalInput = 1;
    else if (direction == "l")
        horizontalInput = -1;
}

// Either word of a pair clears the whole axis: after Go("f") and Go("b"), ForceToZero("b") leaves
// the throttle at 0, not back at 1.
void CarController::ForceToZero(std::string_view direction) {
    if (direction == "f" || direction == "b") verticalInput = 0;
    if (direction == "r" || direction == "l") horizontalInput = 0;
}

// Parking leaves the body's kinematic state alone. The car is held by the brake torque that
// LateUpdate applies while isBreaking is set.
void CarController::TurnKinematic(bool parked) {
    if (parked) {
        isBreaking = true;
        if (engine::AudioSource* loop = engineWorking.Get()) loop->Stop();
        TurnSmoke(false);
        return;
    }
    isBreaking = false;
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetKinematic(false);
    if (engine::AudioSource* start = engineStart.Get()) start->Play();
    TurnSmoke(true);
    Invoke("PlayEngineSound", 0.4f, [this] { PlayEngineSound(); });
}

void CarController::PlayEngineSound() {
    if (engine::AudioSource* loop = engineWorking.Get()) loop->Play();
}

void CarController::TurnOnOffVehicleControllerPanel(bool on) {
    if (SceneObject* panel = _vehicle_contr_panel.Get()) {
        panel->SetActive(on);
        if (on)
            if (auto* manager = panel->GetComponent<PlayerVehicleControllerPanelManagerScript>())
                manager->SetOffJoystic();
    }
    // The look area is given this camera on hiding as well as on showing.
    if (LookAroundScript* look = panel_of_car_cam_rotation.Get()) look->SetNewCamToControl(_car_camera.Get());
    Show(_car_camera, on);
}

// The argument is the wanted state of the simulated wheels. The static copy gets the opposite
// value, so the two sets are not shown together.
void CarController::TurnOffTheWheels(bool on) {
    Show(wheelsCopy, !on);
    for (const auto* wheel : {&frontLeftWheelCollider, &frontRightWheelCollider, &rearLeftWheelCollider,
                              &rearRightWheelCollider})
        if (WheelCollider* w = wheel->Get()) w->Owner().SetActive(on);
    for (const auto* mesh : {&frontLeftWheelTransform, &frontRightWheelTransform, &rearLeftWheelTransform,
                             &rearRightWheelTransform})
        Show(*mesh, on);
    // The flag is raised here but not lowered when the wheels return. OnTriggerStay does nothing
    // while it is set, so whoever lets go of the car must clear it first.
    if (!on) isGrabbedWithGravityGun = true;
}

void CarController::ChangeInputForRocketBoost(bool on) {
    // The same value goes to both axes, so with maxSteerAngle 30 the resting 0.03 turns the front
    // wheels 0.9 degrees right.
    const float input = on ? 0.0f : 0.03f;
    horizontalInput = input;
    verticalInput = input;
}

void CarController::TurnSmoke(bool on) {
    engine::ParticleSystem* smoke = engine_smoke.Get();
    if (!smoke) return;
    if (on)
        smoke->Play();
    else
        smoke->Stop();
}

void CarController::FrictionToZero() {
    if (isFrictionZero) return;
    isFrictionZero = true;
    for (const auto* wheel : {&frontLeftWheelCollider, &frontRightWheelCollider, &rearLeftWheelCollider,
                              &rearRightWheelCollider}) {
        WheelCollider* w = wheel->Get();
        if (!w) continue;
        // These are pointers to the wheel's own curves, so the writes change the wheel and not a
        // copy.
        for (engine::WheelFrictionCurve* curve : {&w->forwardFriction, &w->sidewaysFriction}) {
            curve->extremumSlip = 0;
            curve->extremumValue = 0;
        }
    }
}

void CarController::LateUpdate() {
    // Both shared values are worked out before the four calls, so the wheels agree within a frame.
    // With maxSteerAngle 30 and an input of -0.5 the front wheels get -15 degrees.
    currentbreakForce = isBreaking ? breakForce : 0;
    currentSteerAngle = maxSteerAngle * horizontalInput;
    ApplyToWheel(frontLeftWheelCollider.Get(), frontLeftWheelTransform.Get(), true);
    ApplyToWheel(frontRightWheelCollider.Get(), frontRightWheelTransform.Get(), true);
    ApplyToWheel(rearLeftWheelCollider.Get(), rearLeftWheelTransform.Get(), false);
    ApplyToWheel(rearRightWheelCollider.Get(), rearRightWheelTransform.Get(), false);
}

void CarController::ApplyToWheel(WheelCollider* wheel, SceneObject* mesh, bool front) {
    if (!wheel) return;
    // Motor torque goes to front and rear wheels alike and is written even while braking. This
    // comes before the mesh check, so a wheel without a mesh still drives.
    wheel->motorTorque = motorForce * verticalInput;
    wheel->brakeTorque = currentbreakForce;
    if (front) wheel->steerAngle = currentSteerAngle;
    if (!mesh) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    mesh->transform.SetPositionAndRotation(position, rotation);
}

void CarController::OnTriggerStay(engine::Collider& other) {
    if (!other.Owner().CompareTag("ground") || isGrabbedWithGravityGun) return;
    WheelCollider* frontLeft = frontLeftWheelCollider.Get();
    // The front left wheel stands for all four, since TurnOffTheWheels switches them together. If
    // it is active there is nothing to restore, which keeps this repeated callback cheap.
    if (!frontLeft || frontLeft->Owner().ActiveSelf()) return;
    TurnOffTheWheels(true);
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetDrag(drag_value);
}
