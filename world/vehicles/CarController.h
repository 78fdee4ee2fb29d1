#pragma once
// A car on four simulated wheels, driven by two inputs: throttle (`verticalInput`) and steering
// (`horizontalInput`), each -1..1. The drive buttons set them with the direction words "f" (forward), "b"
// (back), "r" (right) and "l" (left); the steering wheel, bots and tools set them too. After every frame, driven
// or not, the car turns its inputs into motor torque, brake torque and steering of its wheels.
// Threading: main thread only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody;
class WheelCollider;
}  // namespace engine
class LookAroundScript;
class VehicleDriving;

/// On every car.
class CarController : public engine::Behaviour<CarController> {
public:
    engine::Ref<engine::SceneObject> _vehicle_contr_panel;  ///< the vehicle control panel of the HUD
    engine::Ref<engine::SceneObject> _car_camera;           ///< the car's camera, shown while driven
    engine::Ref<LookAroundScript> panel_of_car_cam_rotation; ///< the look area of the vehicle panel

    float motorForce = 0;     ///< motor torque of each wheel at full throttle, N·m
    float breakForce = 0;     ///< brake torque of each wheel while braking, N·m
    float maxSteerAngle = 0;  ///< steering angle of the front wheels at full steering, degrees

    engine::Ref<engine::WheelCollider> frontLeftWheelCollider;
    engine::Ref<engine::WheelCollider> frontRightWheelCollider;
    engine::Ref<engine::WheelCollider> rearLeftWheelCollider;
    engine::Ref<engine::WheelCollider> rearRightWheelCollider;
    engine::Ref<engine::SceneObject> frontLeftWheelTransform;   ///< mesh shown at the pose of its wheel
    engine::Ref<engine::SceneObject> frontRightWheelTransform;
    engine::Ref<engine::SceneObject> rearLeftWheelTransform;
    engine::Ref<engine::SceneObject> rearRightWheelTransform;

    float horizontalInput = 0;    ///< steering, -1..1 (right positive)
    float verticalInput = 0;      ///< throttle, -1..1 (forward positive)
    float currentSteerAngle = 0;  ///< last applied, degrees
    float currentbreakForce = 0;  ///< last applied, N·m
    bool isBreaking = true;       ///< brakes on: a parked car brakes

    engine::Ref<engine::Rigidbody> _rigidbody;       ///< found on the car on creation
    engine::Ref<VehicleDriving> _vehicle_driving;    ///< found on creation on the registry's player

    engine::Ref<engine::AudioSource> engineStart;    ///< start sound
    engine::Ref<engine::AudioSource> engineWorking;  ///< engine loop
    engine::Ref<engine::ParticleSystem> engine_smoke; ///< exhaust

    float height_from_ground = 0.7f;      ///< metres above the hit point where the gravity gun places the car
    bool isGrabbedWithGravityGun = false; ///< the car hangs on the gravity gun; its wheels are off
    engine::Ref<engine::SceneObject> wheelsCopy;  ///< static wheels shown while the simulated wheels are off
    float drag_value = 0;                 ///< the body's drag on creation, restored when the wheels come back
    bool isFrictionZero = false;          ///< the wheel friction has been removed

    /// "f" sets full throttle, "b" full reverse; independently "r" steers right, "l" left. Other words do nothing.
    void Go(std::string_view direction);
    /// "f" or "b" releases the throttle; "r" or "l" the steering.
    void ForceToZero(std::string_view direction);
    /// Parks (true: brakes on, engine loop and smoke off) or starts (false: brakes off, a dynamic body, start
    /// sound and smoke, the engine loop 0.4 s later) the car.
    void TurnKinematic(bool parked);
    /// Shows or hides the vehicle panel and the car's camera; the panel's look area turns the camera.
    void TurnOnOffVehicleControllerPanel(bool on);
    /// Simulated wheels on (true) or the static copy shown instead (false; also marks the car as carried).
    void TurnOffTheWheels(bool on);
    /// A rocket engine on the car: both inputs 0 while it pushes, 0.03 otherwise.
    void ChangeInputForRocketBoost(bool on);
    void TurnSmoke(bool on);
    void TurnBreaking(bool on) { isBreaking = on; }
    void SteeringWheelTurn(float value) { horizontalInput = value; }
    float ReturnVertInput() const { return verticalInput; }
    /// Once per car: the wheels lose all grip (the downhill slide).
    void FrictionToZero();
    /// Plays the engine loop if there is one.
    void PlayEngineSound();

    /// Finds the body, its drag and the player's VehicleDriving.
    void Awake() override;
    /// Inputs to the wheels, wheel poses to the meshes.
    void LateUpdate() override;
    /// A car dropped by the gravity gun gets its wheels back once its trigger touches the ground.
    void OnTriggerStay(engine::Collider& other) override;

private:
    void ApplyToWheel(engine::WheelCollider* wheel, engine::SceneObject* mesh, bool front);
};
