/*
 * Switches sound and beam together with the fire flag; the time stamp is renewed on press and kept
 * on release.
 */
#include "weapons/LasergunWeapon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

void LasergunWeapon::SetShootingStatus(bool on) {
    _shooting = on;
    if (on) _shootingLastTime = static_cast<float>(engine::Time::RealTime());
    if (engine::AudioSource* s = laser_sound.Get()) {
        if (on)
            s->Play();
        else
            s->Stop();
    }
    if (engine::SceneObject* b = beam.Get()) b->SetActive(on);
}
