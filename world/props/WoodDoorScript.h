#pragma once
// A door that the HUD button opens and closes. It registers with the scene's door button on creation. A door
// placed as a prop (its PropScript settled on the door) switches to its destructible voxel version, and the door
// goes once that voxel version has been destroyed.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

/// On each door.
class WoodDoorScript : public engine::Behaviour<WoodDoorScript> {
public:
    bool isDoorOpened = false;
    engine::Ref<engine::Animator> anim;            ///< triggers "open" and "close"; found on creation
    engine::Ref<engine::AudioSource> doorOpenSound; ///< found on creation
    engine::Ref<engine::SceneObject> voxelDoor;    ///< the destructible voxel version of the door

    /// Toggles the door: the trigger "close" when it was open, "open" when it was closed, and the sound.
    void OpenCloseDoor();
    bool CheckIsDoorOpened() const { return isDoorOpened; }

    void Awake() override;
    void Update() override;
};
