#pragma once
// The multi-mode syringe of the roster. This holds the fire flag the switcher sets; the five modes grow here.

#include "engine/core/Component.h"

/// On the syringe of the roster.
class syringer_script : public engine::Behaviour<syringer_script> {
public:
    bool syringer_shoot = false;     ///< the fire button is held
    float nextTimeToShoot = 0;       ///< seconds of game time: no shot before
    float syringer_shootCycle = 0.3f;  ///< seconds between two shots
};
