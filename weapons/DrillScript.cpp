/*
 * Switches the drill's bit, animation and sound from one flag so that they start and stop
 * together, skipping whichever reference is empty.
 */
#include "weapons/DrillScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "weapons/DrillBitScript.h"

void DrillScript::SetDrilling(bool on) {
    if (DrillBitScript* bit = _drill_bit.Get()) bit->isDrilling = on;
    if (engine::Animator* a = anim.Get()) a->SetBool("drill", on);
    if (engine::AudioSource* s = drillSound.Get()) {
        if (on)
            s->Play();
        else
            s->Stop();
    }
}
