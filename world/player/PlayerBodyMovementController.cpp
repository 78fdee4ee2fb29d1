/*
 * Feeds the visible body's animator from the walking, tool and jumping components, which it only
 * reads. Update corrects the body's pose and sets the walking and tool parameters. FixedUpdate
 * counts airborne time and sets the jump parameter. A missing reference skips its own part.
 */
#include "world/player/PlayerBodyMovementController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "weapons/ChoosingWeapon.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/MovingScript.h"

void PlayerBodyMovementController::TurnOnIdleAnim() {
    if (engine::Animator* a = anim.Get()) a->SetBool("run", false);
}

void PlayerBodyMovementController::Update() {
    engine::SceneObject* body = steve_body.Get();
    if (!body) return;
    // The look area also pitches the player; setting world angles with only his yaw keeps the body
    // from leaning along.
    body->transform.SetEulerAngles(engine::Vector3(0, GetTransform().EulerAngles().y, 0));
    body->transform.SetLocalPosition(engine::Vector3::zero);
    // The pose above is kept up even while the body is hidden; only the animation parameters wait
    // until it shows.
    if (!body->ActiveInHierarchy()) return;
    engine::Animator* a = anim.Get();
    if (!a) return;
    if (const MovingScript* moving = _moving_script.Get()) {
        a->SetBool("run", moving->isStepsPlaying);
        if (moving->isStepsPlaying) {
            const engine::Vector2 d = moving->ReturnDirection();
            // A stick at (0.5, 0.3) gives 0.8, while (0.7, 0.7) sums to 1.4 and is capped at 1.
            a->SetFloat("runSpeed", std::min(std::fabs(d.x) + std::fabs(d.y), 1.0f));
        }
    }
    if (const ChoosingWeapon* tools = chose_weapon_script.Get()) {
        a->SetBool("shooting", !tools->knife_weapon_now);
        if (tools->isHitting) {
            a->SetBool(tools->knife_weapon_now ? "knifehitting" : "shots", true);
        } else {
            a->SetBool("knifehitting", false);
            a->SetBool("shots", false);
        }
    }
}

void PlayerBodyMovementController::FixedUpdate() {
    const JumpingAndJetpack* jumps = jump_script.Get();
    if (jumps && jumps->groundedPlayer) {
        time_scince_jump_start = 0;
    } else {
        time_scince_jump_start += 0.02f;
    }
    isJumping = time_scince_jump_start > 0.3f;
    if (engine::Animator* a = anim.Get()) a->SetBool("Jump", isJumping);
}
