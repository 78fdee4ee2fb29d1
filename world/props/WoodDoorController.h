#pragma once
// The HUD button of the doors: shown, labelled "OPEN" or "CLOSE", while the player is within `minDistance` of a
// registered door, and bound to OpenClose. The door it acts on is the last door in list order within reach, not
// necessarily the nearest. Destroyed doors leave the list each frame.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

/// One per scene.
class WoodDoorController : public engine::Behaviour<WoodDoorController> {
public:
    engine::Ref<engine::SceneObject> _player;
    std::vector<engine::Ref<engine::SceneObject>> doors;  ///< the registered doors
    engine::Ref<engine::SceneObject> closestDoorToPlayer;  ///< the door the button acts on, or none
    float minDistance = 5;                                 ///< reach of the button, metres
    engine::Ref<engine::SceneObject> openCloseButton;      ///< the HUD button
    engine::Ref<engine::Text> buttonText;                  ///< its label

    /// Registers a door (each door calls this on creation).
    void AddDoorToList(engine::SceneObject* door);
    /// The button: opens or closes the chosen door; nothing without one.
    void OpenClose();

    void Update() override;
};
