#pragma once
// The projectile gun of the player's roster, the tanks, the aircraft (through HelicopterShooting) and the bots.
// While fire is held it tries a shot every frame: one projectile per `ak_shootCycle` while the magazine lasts,
// aimed through the centre of `fpsCam` when there is one, else along the muzzle. Each projectile is set up by
// its tag ("typical_bullet": the gun's damage; "mine_bullet": it faces the gun; "steve_grab_flag_bullet": the
// gun's flag-capture setter, if any) and carries the gun's own velocity, so a moving shooter does not outrun
// its shots.
//
// The gun's velocity is measured from frame to frame. A frame without elapsed time (time scale 0) leaves the
// estimate as it was, and a gun that was put away starts measuring afresh when it is enabled again, so a gun
// taken in hand after moving elsewhere does not fire with a spurious velocity.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "weapons/ProjectileGun.h"

namespace engine {
class Animator;
class Camera;
class Text;
}

/// The projectile gun.
class ShootBehaviour : public engine::Behaviour<ShootBehaviour>, public weapons::ProjectileGun {
public:
    engine::Ref<engine::Text> bullets_counter;  ///< shows numberOfBullets; may be absent
    bool isThrowable = false;                   ///< the gun hides itself once the magazine is empty
    bool isWeaponAnimated = false;              ///< each shot fires the trigger "shoot" on `anim`
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Camera> fpsCam;         ///< when present, shots aim through the centre of its view
    engine::Vector3 previous_pos;               ///< the gun's position in the previous frame
    engine::Vector3 cur_pos;                    ///< the gun's position in this frame
    engine::Vector3 vel_through_movement;       ///< the gun's own velocity, m/s, added to every projectile

    /// Distance along the view ray of the point aimed at when the ray finds no target, metres.
    static constexpr float kFarAim = 100;

    void OnEnable() override;
    void Update() override;

    /// Fire held.
    void StartShooting() { ak_shoot = true; }
    /// Fire released.
    void StopShooting() { ak_shoot = false; }
    /// Taken in hand: the first shot leaves one cycle later.
    void TurnOnWeapon() { Rearm(ak_shootCycle); }
    /// Put away.
    void TurnOffWeapon() {}

    /// One aimed shot, if the gun is ready.
    void Shoot();
    /// One scattered shot on twice the cycle (the hostile tank).
    void ShootWithSpread();
    /// One straight shot on the `fireCycle` interval, spending no bullets.
    void ShootTank();
    /// Starts the 2 s reload.
    void StartReloading();

    /// The world point the gun aims at through `fpsCam`'s view centre.
    engine::Vector3 AimPoint() const;

private:
    void SetUpByTag(engine::SceneObject& copy);
};
