#pragma once
// The balloon launcher of the roster. This holds the fire flag the switcher sets; tying balloons grows here.

#include "engine/core/Component.h"

/// On the balloon launcher of the roster.
class BaloonSpawner : public engine::Behaviour<BaloonSpawner> {
public:
    bool isShooting = false;  ///< the fire button is held
};
