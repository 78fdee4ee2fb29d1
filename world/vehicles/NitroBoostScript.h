#pragma once
// A car's nitro. This holds what the nitro button and getting in use: the tank and the on/off state; the
// push, the gauge and the effects grow here.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On cars with nitro.
class NitroBoostScript : public engine::Behaviour<NitroBoostScript> {
public:
    float nitro_fillAmount = 2;      ///< tank capacity, seconds of boost
    float cur_nitro_fillAmount = 2;  ///< seconds left
    bool isNitroOn = false;

    void TurnNitroBoost(bool on) { isNitroOn = on; }
    /// Brings the gauge up to date.
    void SetCurFillness() {}
};
