#pragma once
// Builds the player rig and its HUD in a map scene: the player with its controller, health, jumps and views,
// the rendering camera outside the player's hierarchy, and the HUD canvas with the touch areas, the jump and
// view buttons, the jetpack gauge, the health label, the death panel with its continue button, the blocker
// and the loading panel. The scene adds what belongs to the map (the registry, the restart button, the ad
// facade) and passes the registry and save controller in.
// Threading: main thread only, while the scene is being built.

#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class FloatingJoystick;
class Scene;
class SceneObject;
}  // namespace engine
class ChoosingWeapon;
class HealthBarScript;
class JsonSaveLoadController;
class JumpingAndJetpack;
class LookAroundScript;
class MobsController;
class MovingScript;
class PlayerCamViewController;
class PlayerManager;
class UImanagerScript;

/// What the rig is built with.
struct PlayerRigOptions {
    engine::Vector3 position;     ///< the player's feet when the map starts, metres
    float yaw = 0;                ///< the player's heading when the map starts, degrees
    float pitch = 5;              ///< the start pitch, degrees (a pitch of exactly 0 does not follow vertical drags)
    float walkSpeed = 5;          ///< MovingScript.realSpeed, metres per second
    float startFuel = 0;          ///< the jetpack gauge's fill when the map starts; 0 hides the gauge
    engine::Vector3 FPSpos{0, 0.7f, 0};      ///< the camera pivot in first person, from the capsule's centre
    engine::Vector3 TPSpos{0, 1.5f, -3.5f};  ///< the camera pivot in third person, from the capsule's centre
    MobsController* registry = nullptr;         ///< receives the player as `_player`
    JsonSaveLoadController* saves = nullptr;    ///< the HUD's save controller
};

/// The objects and components of a built rig.
struct PlayerRig {
    engine::SceneObject* player = nullptr;       ///< tag "Player"
    engine::SceneObject* cameraPivot = nullptr;  ///< child of the player
    engine::SceneObject* body = nullptr;         ///< the third-person body
    engine::SceneObject* camera = nullptr;       ///< the rendering camera's object
    engine::Camera* renderCamera = nullptr;
    engine::SceneObject* hud = nullptr;          ///< the HUD canvas
    engine::SceneObject* moveArea = nullptr;
    engine::SceneObject* lookArea = nullptr;
    engine::SceneObject* jumpButton = nullptr;
    engine::SceneObject* viewButton = nullptr;
    engine::SceneObject* deathPanel = nullptr;
    engine::SceneObject* continueButton = nullptr;
    engine::SceneObject* utilsButtons = nullptr;  ///< HUD group hidden in the build modes; add map buttons here
    engine::FloatingJoystick* joystick = nullptr;
    PlayerManager* manager = nullptr;
    MovingScript* moving = nullptr;
    LookAroundScript* look = nullptr;
    JumpingAndJetpack* jumps = nullptr;
    PlayerCamViewController* views = nullptr;
    ChoosingWeapon* weapons = nullptr;
    UImanagerScript* ui = nullptr;
    HealthBarScript* healthBar = nullptr;
};

/// Builds the rig in `scene` (its roots are "Player", "CameraRig" and "HUD").
PlayerRig BuildPlayerRig(engine::Scene& scene, const PlayerRigOptions& options);

/// Half the player's capsule height, metres: the player object stands this high above its feet.
inline constexpr float kPlayerHalfHeight = 0.9f;

/// Seconds the death panel darkens before the game's clock stops.
inline constexpr float kDeathDarkenSeconds = 1.0f;
