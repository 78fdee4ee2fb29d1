#pragma once
// A jet's nitro. This holds what the nitro button uses: the tank and the on/off state; the drain, the refill,
// the speeds and the effects grow here.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On jets.
class JetNitroBoostScript : public engine::Behaviour<JetNitroBoostScript> {
public:
    float nitro_fillAmount = 2;      ///< tank capacity, seconds of boost
    float cur_nitro_fillAmount = 2;  ///< seconds left
    bool isNitroOn = false;

    void TurnNitroBoost(bool on) { isNitroOn = on; }
};
