#pragma once
// The portal gun. This holds the fire the weapon switcher calls; placing and pairing portals grow here.

#include "engine/core/Component.h"

/// The portal gun of the roster.
class WeaponPortalGun : public engine::Behaviour<WeaponPortalGun> {
public:
    /// Places one portal where the gun aims.
    void TrowPortal() {}
};
