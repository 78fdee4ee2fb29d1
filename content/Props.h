#pragma once
// World props and doors of the maps: placeable voxel props (a free one falls and can be pushed, a fixed one is
// held still once settled on its built model), the door button of the HUD, and doors it opens and closes.
// Threading: main thread only, while a scene is being built.

#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
class WoodDoorController;
struct PlayerRig;

namespace content {

/// What differs between voxel props.
struct PropOptions {
    std::string name = "Prop";
    std::string model;         ///< VOX file in the package
    engine::Vector3 position;  ///< the model's corner, metres
    float yaw = 0;             ///< degrees
    float scale = 0.25f;       ///< metres per voxel
    bool gravity = true;       ///< a free body; false: held still except while the gravity gun carries it
    float mass = 20;           ///< kilograms of the whole model
};

/// A destructible voxel prop with its PropScript; its model is built as its first child when it starts.
engine::SceneObject* BuildVoxelProp(engine::Scene& scene, const PropOptions& options);

/// The scene's door button (on `parent`, a HUD panel) and its WoodDoorController.
WoodDoorController* BuildDoorButton(engine::Scene& scene, const PlayerRig& rig, engine::SceneObject* parent);

/// Seconds a door takes to swing open or shut.
inline constexpr float kDoorSwingSeconds = 0.5f;

/// A wooden door in its frame, hinged on its left post, opening away from its front; it registers with the
/// scene's door button when it wakes.
engine::SceneObject* BuildDoor(engine::Scene& scene, engine::Vector3 position, float yaw);

}  // namespace content
