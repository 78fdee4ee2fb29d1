#pragma once
// Drivable vehicles of the maps and the HUD they are driven with.
//
// `BuildVehicleHud` gathers the rig's on-foot controls into one panel (hidden while seated) and adds the get-in
// and balloon buttons and the vehicle panel: drive buttons or the steering wheel (two schemes behind the scheme
// button), throttle, reverse, hand brake, get out, and a look area that turns the vehicle's camera.
// `BuildCar` builds a car wired to that panel; every car carries what getting in needs (a reward gate and a seat
// pivot) and a wreck. A car template is a built car deactivated; the gravity gun's copies are registered by it.
// Threading: main thread only, while a scene is being built.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
}  // namespace engine
class LookAroundScript;
class MobsController;
class VehicleDriving;
struct PlayerRig;

namespace content {

/// The driving HUD of a map.
struct VehicleHud {
    engine::SceneObject* onFootPanel = nullptr;   ///< the rig's touch areas, jetpack gauge and jump button, the get-in button
    engine::SceneObject* getInButton = nullptr;   ///< "GetInButton"
    engine::SceneObject* balloonButtons = nullptr;
    engine::SceneObject* panel = nullptr;         ///< "VehiclePanel"
    LookAroundScript* look = nullptr;             ///< the panel's look area
    VehicleDriving* driving = nullptr;            ///< the player's
    engine::Camera* playerCamera = nullptr;       ///< whose sky the vehicle cameras share
};

/// Builds the driving HUD into the rig's HUD and wires the player's VehicleDriving to it.
VehicleHud BuildVehicleHud(const PlayerRig& rig);

/// What differs between cars.
struct CarOptions {
    std::string name = "Car";
    engine::Vector3 position;  ///< the car's root; it rests 0.85 m above the ground on its wheels
    float yaw = 0;             ///< degrees
    engine::Color paint{0.8f, 0.15f, 0.1f};
    bool constant = false;     ///< survives the map's clean-up
    bool locked = false;       ///< behind a rewarded ad
};

/// Motor torque of each wheel at full throttle (N·m), brake torque (N·m) and full steering (degrees).
inline constexpr float kCarMotorTorque = 450;
inline constexpr float kCarBrakeTorque = 2500;
inline constexpr float kCarSteerAngle = 30;

/// A car in `scene`, active and unregistered.
engine::SceneObject* BuildCar(engine::Scene& scene, const VehicleHud& hud, const CarOptions& options);
/// A car placed in the map: built and registered in the registry's `vehicles`.
engine::SceneObject* PlaceCar(engine::Scene& scene, const VehicleHud& hud, MobsController& registry,
                              const CarOptions& options);

}  // namespace content
