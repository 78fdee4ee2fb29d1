#pragma once
// Jumps and the jetpack. A press of the jump button jumps when grounded; holding it for more than 0.1 s flies
// while the fuel gauge (`PlayerManager.jetpack_radial_image`, fill 0..1) holds at least one physics step of
// fuel. Gravity and the vertical velocity move the character controller each frame; flight adds lift and moves
// it each physics step.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class CharacterController;
}  // namespace engine
class PlayerManager;

/// On the player.
class JumpingAndJetpack : public engine::Behaviour<JumpingAndJetpack> {
public:
    engine::Ref<engine::CharacterController> characterController;  ///< the body moved by jumps and flight
    engine::Vector3 playerVelocity;  ///< units per second; only the vertical part changes
    bool groundedPlayer = false;     ///< grounded after the last move
    float jumpHeight = 1;            ///< jump height factor
    float gravityValue = 1;          ///< gravity factor: gravity is gravityValue x -9.81
    bool jump = false;               ///< a jump is pending
    bool is_jumpbutton_pressed = false;
    float time_since_pressJump = 0;  ///< seconds the jump button has been held
    engine::Ref<PlayerManager> player_manager;  ///< owns the fuel gauge; found on this object on creation
    float max_time_of_flying = 6;    ///< seconds of flight on a full gauge
    float flightForce = 15;          ///< lift: its square root is added per physics step
    float MaxFlightVelocity = 16;    ///< upper bound of the climb speed, units per second
    engine::Ref<engine::AudioSource> jetpackAudio;
    engine::Ref<engine::SceneObject> jetpackObj;  ///< the jetpack shown while fuel lasts

    /// The jump button went down.
    void Jump();
    /// The jump button went up.
    void JumpButtonUp();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    /// The gauge's fill, or 0 without a gauge.
    float Fuel() const;
    void SetFuel(float fill);
};

// The gauge spends 0.02 / max_time_of_flying per step: a full gauge lasts 300 steps (6 s) with the defaults.
// Float subtraction leaves a remainder of a few ulps after the last whole step; a remainder smaller than a
// hundredth of a step counts as empty fuel of exactly 0, so the count of steps is exact.
