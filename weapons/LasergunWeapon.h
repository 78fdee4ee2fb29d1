#pragma once
// The laser gun of the roster. This holds the fire state the switcher sets; the beam's ray, heat and damage
// ticks grow here.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
}

/// On the laser gun of the roster.
class LasergunWeapon : public engine::Behaviour<LasergunWeapon> {
public:
    static constexpr float OVERHEAT_TIME = 4;        ///< seconds of use until the gun overheats
    bool _shooting = false;                          ///< the fire button is held
    float _shootingLastTime = 0;                     ///< real seconds since start of the last damage tick or press
    float _usingTime = 0;                            ///< heat, seconds within 0 and OVERHEAT_TIME
    engine::Ref<engine::AudioSource> laser_sound;    ///< the beam's sound
    engine::Ref<engine::SceneObject> beam;           ///< the beam's object, shown while firing

    /// Fire on or off: the sound plays or stops and the beam shows or hides.
    void SetShootingStatus(bool on);
};
