#pragma once
// The rocket-booster attacher of the roster. This holds the fire flag the switcher sets; attaching boosters
// grows here.

#include "engine/core/Component.h"

/// On the rocket-booster tool of the roster.
class RocketBoosterSpawner : public engine::Behaviour<RocketBoosterSpawner> {
public:
    bool isShooting = false;  ///< the fire button is held
};
