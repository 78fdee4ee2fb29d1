#pragma once
// Spawns the laser's impact projectile at the point the beam hits, one per `ak_shootCycle`. The bullet count
// is tested but never spent, so the impact projectiles never run out.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "weapons/ProjectileGun.h"

/// On the first child of the laser gun, and on the eye-laser creature.
class lasergunAdditionalScript : public engine::Behaviour<lasergunAdditionalScript>, public weapons::ProjectileGun {
public:
    /// One impact projectile at `point`, if ready.
    void Shoot(const engine::Vector3& point);
    void TurnOnWeapon() { Rearm(ak_shootCycle); }
    void StartReloading();
};
