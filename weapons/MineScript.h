#pragma once
// A mine: thrown, it faces its shooter and counts down; stuck to what it hits, it is replaced by an armed copy
// that is parented to that object, beeps faster as the end nears, is registered in the registry's `buildings`
// (so that blasts chain to it) and bursts when its time runs out. A burst is final.
//
// The countdown runs in physics steps of 0.02 s and bursts once 0.04 s or less are left, so a mine bursts
// before its own timed Demo_Bomb would. The comparison allows the clocks' tolerance, so the step of the burst
// does not depend on float rounding of the repeated subtraction.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
}

/// On the thrown mine and on the armed copy.
class MineScript : public engine::Behaviour<MineScript> {
public:
    engine::Ref<engine::SceneObject> obj_to_look_at;  ///< the shooter; the flying mine faces it
    bool isItActivated = false;                       ///< stuck and armed
    engine::Ref<engine::SceneObject> timer;           ///< a light that blinks with each beep
    float TimeToBurst = 0;                            ///< seconds left before the burst
    engine::Ref<engine::AudioSource> beep;            ///< the beep
    engine::Ref<engine::AudioSource> burst;           ///< the burst sound
    float time_between_beeps = 0.8f;                  ///< seconds between beeps while more than 2 s are left
    engine::Vector3 holdedPosition;                   ///< the armed copy's position relative to what it sticks to
    engine::Ref<engine::SceneObject> mine;            ///< template of the armed mine
    bool isBursted = false;                           ///< the mine has burst

    /// Seconds left at which the countdown bursts the mine.
    static constexpr float kBurstAt = 0.04f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Arms the mine: kinematic, activated, beeping.
    void ActivateMine();
    /// Beeps, blinks and calls itself again by name.
    void BeepSound();
    /// Bursts at once, without the burst sound (the chain reaction).
    void ExplodeRightNow();

private:
    void Burst();
};
