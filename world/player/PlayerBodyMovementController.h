#pragma once
// Keeps the visible body upright under the player's yaw and drives its animation parameters: "run",
// "runSpeed", "shooting", "knifehitting", "shots" and "Jump" (airborne for more than 0.3 s).
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}
class ChoosingWeapon;
class JumpingAndJetpack;
class MovingScript;

/// On the player.
class PlayerBodyMovementController : public engine::Behaviour<PlayerBodyMovementController> {
public:
    engine::Ref<engine::Animator> anim;            ///< the body's animation
    engine::Ref<MovingScript> _moving_script;
    engine::Ref<engine::SceneObject> steve_body;
    engine::Ref<ChoosingWeapon> chose_weapon_script;
    engine::Ref<JumpingAndJetpack> jump_script;
    float time_scince_jump_start = 0;  ///< seconds airborne
    bool isJumping = false;

    /// Sets "run" false (boarding a boat).
    void TurnOnIdleAnim();

    void Update() override;
    void FixedUpdate() override;
};
