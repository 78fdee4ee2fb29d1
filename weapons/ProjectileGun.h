#pragma once
// The fields and steps shared by the projectile guns (ShootBehaviour, HammerController and
// lasergunAdditionalScript): the projectile template and muzzle, the shot cycle, the magazine and its reserve,
// the reload and the damage handed to each projectile.
//
// "Now" is game time. A shot is due once the game clock has reached `nextTimeToShoot`, within the clocks'
// tolerance, so a 0.2 s cycle fires every 0.2 s at any frame rate that divides it.
// Threading: main thread only.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class ParticleSystem;
class Text;
}

namespace weapons {

/// Seconds a reload takes.
inline constexpr float kReloadSeconds = 2;

/// Shared gun state, mixed into the gun components beside their Component base.
struct ProjectileGun {
    engine::Ref<engine::SceneObject> projectile;      ///< template copied per shot
    int speed = 0;                                    ///< projectile speed, metres per second
    engine::Ref<engine::SceneObject> bulletExit;      ///< the muzzle: where projectiles appear, its forward the aim
    engine::Ref<engine::ParticleSystem> ShootFire;    ///< muzzle flash, played per shot
    float nextTimeToShoot = 0;                        ///< game time of the earliest next shot, seconds
    float fireCycle = 2;                              ///< seconds between tank shots
    float ak_shootCycle = 0.2f;                       ///< seconds between shots
    bool ak_shoot = false;                            ///< fire held: each frame tries a shot
    int magazineStorage = 30;                         ///< magazine size
    int numberOfBullets = 30;                         ///< bullets in the magazine
    int bullet_storage = 500;                         ///< reserve a reload refills the magazine from
    bool isReloading = false;                         ///< a reload runs; no shots meanwhile
    float _damage = 10;                               ///< damage handed to each projectile's volume

    /// The game clock has reached `nextTimeToShoot`.
    bool CycleElapsed() const;
    /// A shot may leave: the cycle has elapsed, a bullet is left and no reload runs.
    bool Ready() const { return CycleElapsed() && numberOfBullets >= 1 && !isReloading; }
    /// The next shot is due `cycle` seconds from now.
    void Rearm(float cycle);
    /// Fills the magazine from the reserve (at most what the reserve holds).
    void Refill();

    /// The muzzle's position and forward axis (the origin and +Z without a muzzle).
    engine::Vector3 ExitPosition() const;
    engine::Vector3 ExitForward() const;
    /// Copies the projectile at `position` with no rotation; nullptr without a template.
    engine::SceneObject* CopyProjectile(const engine::Vector3& position) const;
    /// Hands `_damage` to the copy's damage volume, if it has one.
    void HandDamage(engine::SceneObject& copy) const;
    /// Plays the muzzle flash.
    void PlayFire() const;
};

/// The reload routine of a gun owned by a component: `isReloading` for 2 s, then the refill; the counter, if
/// given, shows the new count.
engine::Routine ReloadRoutine(ProjectileGun& gun, engine::Ref<engine::Text> counter);

/// Shows `count` in decimal on the label, when there is one.
void ShowCount(engine::Text* counter, int count);

/// Gives the copy's rigid body `velocity`, when it has one.
void Launch(engine::SceneObject& copy, const engine::Vector3& velocity);


}  // namespace weapons
