/*
 * Splits vertical movement between two callbacks that share playerVelocity. Update uses up a
 * pending jump, adds gravity, moves the body and refreshes groundedPlayer, while FixedUpdate
 * spends fuel and adds lift as long as the button is held. The button handlers only set flags and
 * drive the sound. The fuel has no field of its own: it is the fill of the gauge image.
 */
#include "world/player/JumpingAndJetpack.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Image.h"
#include "world/player/PlayerManager.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kGravity = -9.81f;

/// The fill left after one more step; a remainder below a hundredth of a step is exactly empty.
float AfterOneStep(float fill, float perStep) {
    // A result that stays negative tells the caller that the fuel does not cover the step. At
    // 0.00333 per step, -0.00001 becomes 0 but -0.001 stays negative.
    float f = fill - perStep;
    return (f < 0 && f > -perStep * 0.01f) ? 0.0f : f;
}

}  // namespace

void JumpingAndJetpack::Awake() {
    if (!player_manager) player_manager = GetComponent<PlayerManager>();
}

// Without a manager or gauge the fuel reads as empty, which cannot pay for a step, so there is no
// flight.
float JumpingAndJetpack::Fuel() const {
    const PlayerManager* pm = player_manager.Get();
    const engine::Image* gauge = pm ? pm->jetpack_radial_image.Get() : nullptr;
    return gauge ? gauge->fillAmount : 0.0f;
}

void JumpingAndJetpack::SetFuel(float fill) {
    PlayerManager* pm = player_manager.Get();
    if (engine::Image* gauge = pm ? pm->jetpack_radial_image.Get() : nullptr) gauge->fillAmount = fill;
}

void JumpingAndJetpack::Jump() {
    if (groundedPlayer) jump = true;
    is_jumpbutton_pressed = true;
    if (engine::AudioSource* audio = jetpackAudio.Get()) audio->Play();
}

void JumpingAndJetpack::JumpButtonUp() {
    is_jumpbutton_pressed = false;
    if (engine::AudioSource* audio = jetpackAudio.Get()) audio->Stop();
}

void JumpingAndJetpack::Update() {
    const float g = gravityValue * kGravity;
    if (jump && groundedPlayer) {
        // A launch speed of sqrt(3 * |g| * jumpHeight) rises about 1.5 * jumpHeight: with the
        // defaults, 5.42 units per second and 1.5 units.
        playerVelocity.y += std::sqrt(jumpHeight * -3.0f * g);
        jump = false;
    }
    playerVelocity.y += g * engine::Time::DeltaTime();
    engine::CharacterController* body = characterController.Get();
    if (!body) return;
    body->Move(playerVelocity * engine::Time::DeltaTime());
    groundedPlayer = body->IsGrounded();
    // Without this, gravity would keep piling up fall speed while the player stands.
    if (groundedPlayer && playerVelocity.y < 0) playerVelocity.y = 0;
}

void JumpingAndJetpack::FixedUpdate() {
    if (!is_jumpbutton_pressed) {
        time_since_pressJump = 0;
        return;
    }
    time_since_pressJump += kStep;
    const float perStep = kStep / max_time_of_flying;
    if (time_since_pressJump > 0.1f) {
        const float f = AfterOneStep(Fuel(), perStep);
        if (f >= 0) {
            if (playerVelocity.y < 0) playerVelocity.y = 0;
            SetFuel(f);
            // The default lift adds about 3.87 per step, so, leaving gravity aside, a climb from
            // rest reaches the cap of 16 on the fifth step.
            playerVelocity.y = std::min(playerVelocity.y + std::sqrt(flightForce), MaxFlightVelocity);
            engine::Log::Info("{0}", playerVelocity.y);
            if (engine::CharacterController* body = characterController.Get()) body->Move(playerVelocity * kStep);
        } else {
            SetFuel(0);
            if (engine::AudioSource* audio = jetpackAudio.Get()) audio->Stop();
        }
    }
    if (engine::SceneObject* pack = jetpackObj.Get()) pack->SetActive(AfterOneStep(Fuel(), perStep) >= 0);
}
