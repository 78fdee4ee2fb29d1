#pragma once
// The move area: while a finger holds it, walks the player's character controller along the floating stick's
// direction, plays the footsteps and turns the look area once per frame. Airborne time is counted per physics
// step for the jump state.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace engine {
class AudioSource;
class CharacterController;
class FloatingJoystick;
}  // namespace engine
class LookAroundScript;

/// On the move area of the HUD, beside the floating stick (handlers: press, release).
class MovingScript : public engine::Behaviour<MovingScript>,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler {
public:
    int TouchID = 0;                                     ///< index of the touch taken as the moving finger
    engine::Ref<engine::FloatingJoystick> joystick;      ///< gives the direction, each axis -1..1
    engine::Ref<engine::CharacterController> controller; ///< the body that is moved
    float realSpeed = 0;                                 ///< units per second at full stick
    engine::Ref<engine::AudioSource> stepSound;          ///< footsteps, looped while walking
    bool isPressed = false;                              ///< the move area is held
    bool isStepsPlaying = false;                         ///< the step sound runs (the walking state)
    bool isBuildingModeActivated = false;                ///< build modes: the displacement keeps its vertical part
    engine::Ref<LookAroundScript> look_around_script;    ///< turned once per frame from here
    float time_scince_jump_start = 0;                    ///< seconds without ground contact
    bool is_jumping = false;                             ///< airborne for more than 0.3 s

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    bool isRunning() const { return isStepsPlaying; }
    /// The stick's direction (zero without a stick).
    engine::Vector2 ReturnDirection() const;

    void Update() override;
    void FixedUpdate() override;
};
