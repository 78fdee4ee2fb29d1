#pragma once
// Switches the player's two touch areas (look and move) on and off: death, continue, build modes, the
// flag-capture mode.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the HUD's player input field.
class PlayerControlFieldScript : public engine::Behaviour<PlayerControlFieldScript> {
public:
    engine::Ref<engine::SceneObject> LookAroundControllerObj;  ///< carries the look area's LookAroundScript
    engine::Ref<engine::SceneObject> MovingControllerObj;      ///< carries the move area's MovingScript

    /// Enables (true) or disables both areas; a disabled area takes no touches and does no per-frame step.
    void TurnPlayerControlFields(bool on);
};
