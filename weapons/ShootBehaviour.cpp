/*
 * Fires the gun in three ways: aimed at the crosshair, scattered, or as a tank shot. Update
 * measures the gun's own velocity first, and the aimed and scattered shots add it to the
 * projectile's. All three share one next-shot time, so a shot of one kind also delays the others.
 */
#include "weapons/ShootBehaviour.h"

#include "creatures/SeteveGrabFlagAkBulletSetter.h"
#include "creatures/SteveGrabFlagAKBulletScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "weapons/BombSphereScript.h"
#include "weapons/MineScript.h"

using engine::SceneObject;
using engine::Vector3;

void ShootBehaviour::OnEnable() {
    // Restarting from the current position keeps a move made while disabled from counting as one
    // frame's velocity.
    previous_pos = GetTransform().Position();
    cur_pos = previous_pos;
    vel_through_movement = Vector3::zero;
}

void ShootBehaviour::Update() {
    cur_pos = GetTransform().Position();
    const float dt = engine::Time::DeltaTime();
    // Moving 0.1 m in a 0.02 s frame gives 5 m/s; a zero-length frame keeps the last value.
    if (dt > 0) vel_through_movement = (cur_pos - previous_pos) / dt;
    previous_pos = cur_pos;
    if (ak_shoot) Shoot();
    if (isThrowable && numberOfBullets <= 0) Owner().SetActive(false);
}

Vector3 ShootBehaviour::AimPoint() const {
    const engine::Camera* cam = fpsCam.Get();
    if (!cam) return ExitPosition() + ExitForward() * kFarAim;
    const engine::Ray ray = cam->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
    engine::RaycastHit hit;
    // A hit on an object with a damage volume is not taken as the target; the aim then goes to the
    // far point on the same ray.
    if (engine::Physics::Raycast(ray, hit) && !hit.collider->Owner().GetComponent<BombSphereScript>())
        return hit.point;
    return ray.origin + ray.direction * kFarAim;
}

void ShootBehaviour::Shoot() {
    if (!Ready()) return;
    const Vector3 exit = ExitPosition();
    // Runs from the muzzle to the aimed point, since the muzzle is not where the camera is. Its
    // length is the target's distance, so it is normalized before the speed is applied.
    const Vector3 direction = fpsCam ? AimPoint() - exit : ExitForward();
    if (isWeaponAnimated)
        if (engine::Animator* a = anim.Get()) a->SetTrigger("shoot");
    --numberOfBullets;
    weapons::ShowCount(bullets_counter.Get(), numberOfBullets);
    Rearm(ak_shootCycle);
    if (SceneObject* copy = CopyProjectile(exit)) {
        SetUpByTag(*copy);
        weapons::Launch(*copy, direction.Normalized() * static_cast<float>(speed) + vel_through_movement);
    }
    PlayFire();
}

// The tag decides what the copy receives: a mine gets this gun to face, the other two kinds get
// the damage. A copy with another tag is launched as it is.
void ShootBehaviour::SetUpByTag(SceneObject& copy) {
    if (copy.CompareTag("mine_bullet")) {
        if (auto* mine = copy.GetComponent<MineScript>()) mine->obj_to_look_at = &Owner();
    } else if (copy.CompareTag("typical_bullet")) {
        HandDamage(copy);
    } else if (copy.CompareTag("steve_grab_flag_bullet")) {
        if (auto* setter = GetComponent<SeteveGrabFlagAkBulletSetter>())
            setter->SetSpawnedBullet(copy.GetComponent<SteveGrabFlagAKBulletScript>(), _damage);
    }
}

void ShootBehaviour::ShootWithSpread() {
    if (!Ready()) return;
    if (isWeaponAnimated)
        if (engine::Animator* a = anim.Get()) a->SetTrigger("shoot");
    --numberOfBullets;
    weapons::ShowCount(bullets_counter.Get(), numberOfBullets);
    // Scattered shots take twice the cycle: 0.4 s at the default 0.2 s.
    Rearm(2 * ak_shootCycle);
    if (SceneObject* copy = CopyProjectile(ExitPosition())) {
        if (auto* mine = copy->GetComponent<MineScript>()) mine->obj_to_look_at = &Owner();
        HandDamage(*copy);
        const float r1 = engine::Random::Range(-1.0f, 1.0f);
        const float r2 = engine::Random::Range(-1.0f, 1.0f);
        const float r3 = engine::Random::Range(-1.0f, 1.0f);
        const Vector3 scatter(r1, r2, r3);
        // Each axis shifts by up to 0.5 and the sum is not normalized, so scatter changes the
        // speed as well as the direction.
        weapons::Launch(*copy, (ExitForward() + scatter * 0.5f) * static_cast<float>(speed) + vel_through_movement);
    }
    PlayFire();
}

// Skips the magazine and reload checks and leaves out the gun's own velocity.
void ShootBehaviour::ShootTank() {
    if (!CycleElapsed()) return;
    Rearm(fireCycle);
    if (SceneObject* copy = CopyProjectile(ExitPosition())) {
        HandDamage(*copy);
        weapons::Launch(*copy, ExitForward() * static_cast<float>(speed));
    }
    PlayFire();
}

void ShootBehaviour::StartReloading() { StartCoroutine(weapons::ReloadRoutine(*this, bullets_counter)); }
