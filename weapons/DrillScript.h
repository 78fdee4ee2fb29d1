#pragma once
// The drill of the roster: the switcher turns it on and off with the fire button.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}
class DrillBitScript;

/// On the drill of the roster.
class DrillScript : public engine::Behaviour<DrillScript> {
public:
    engine::Ref<DrillBitScript> _drill_bit;       ///< the bit at the drill's tip
    engine::Ref<engine::Animator> anim;           ///< bool "drill" runs the drill animation
    engine::Ref<engine::AudioSource> drillSound;  ///< the drill's sound

    /// Sets the bit working, the "drill" animation on and plays the sound.
    void StartDrilling() { SetDrilling(true); }
    /// Stops the bit, the animation and the sound.
    void StopDrilling() { SetDrilling(false); }

private:
    void SetDrilling(bool on);
};
