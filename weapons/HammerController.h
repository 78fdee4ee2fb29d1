#pragma once
// The projectile of each hammer swing: the hammer's swing calls Shoot, which spends one of its "bullets" and
// copies the swing's projectile at the head. When the swings have spent every bullet a swing only plays its
// animation.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "weapons/ProjectileGun.h"

/// On the hammer, beside Demo_Weapon.
class HammerController : public engine::Behaviour<HammerController>, public weapons::ProjectileGun {
public:
    bool isThrowable = false;  ///< the hammer hides itself once its bullets are spent

    void Update() override;
    /// The swing's projectile, if ready.
    void Shoot();
    /// Toggles the held fire.
    void StartStopShooting() { ak_shoot = !ak_shoot; }
    void TurnOnWeapon() { Rearm(ak_shootCycle); }
    void TurnOffWeapon() {}
    void StartReloading();
    /// One straight shot on the `fireCycle` interval, spending no bullets.
    void ShootTank();

private:
    void ShootStraight();
};
