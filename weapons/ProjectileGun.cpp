/*
 * Supplies the steps from which the guns build a shot: test the cycle, rearm it, copy the
 * projectile, hand it damage and launch it. Missing scene references are tolerated, so a gun
 * without a template, muzzle or flash skips that part or uses a default. Reloading is a routine
 * that blocks Ready while it waits.
 */
#include "weapons/ProjectileGun.h"

#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "weapons/BombSphereScript.h"

using engine::SceneObject;
using engine::Vector3;

namespace weapons {

bool ProjectileGun::CycleElapsed() const { return engine::Time::Reached(nextTimeToShoot); }

void ProjectileGun::Rearm(float cycle) { nextTimeToShoot = static_cast<float>(engine::Time::GameTime() + cycle); }

void ProjectileGun::Refill() {
    const int n = numberOfBullets;
    const int s = bullet_storage;
    const int m = magazineStorage;
    // With 12 of 30 loaded, 18 are needed: a reserve of 500 ends at 30 and 482, a reserve of 10 at
    // 22 and 0.
    const int need = n <= 0 ? m : m - n;
    if (s < need) {
        numberOfBullets = n + s;
        bullet_storage = 0;
    } else {
        numberOfBullets = m;
        bullet_storage = s - need;
    }
}

Vector3 ProjectileGun::ExitPosition() const {
    const SceneObject* exit = bulletExit.Get();
    return exit ? exit->transform.Position() : Vector3::zero;
}

Vector3 ProjectileGun::ExitForward() const {
    const SceneObject* exit = bulletExit.Get();
    return exit ? exit->transform.Forward() : Vector3::forward;
}

SceneObject* ProjectileGun::CopyProjectile(const Vector3& position) const {
    const SceneObject* original = projectile.Get();
    return original ? engine::Instantiate(*original, position, engine::Quaternion::identity) : nullptr;
}

void ProjectileGun::HandDamage(SceneObject& copy) const {
    if (auto* volume = copy.GetComponentInChildren<BombSphereScript>(true)) volume->_damage = _damage;
}

void Launch(SceneObject& copy, const Vector3& velocity) {
    if (auto* body = copy.GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
}

void ProjectileGun::PlayFire() const {
    if (engine::ParticleSystem* flash = ShootFire.Get()) flash->Play();
}

// The magazine is read only after the wait. The gun is held by reference and must outlive the
// routine; the label is looked up at the end, so it may be gone by then.
engine::Routine ReloadRoutine(ProjectileGun& gun, engine::Ref<engine::Text> counter) {
    gun.isReloading = true;
    co_await engine::WaitForSeconds(kReloadSeconds);
    gun.isReloading = false;
    gun.Refill();
    ShowCount(counter.Get(), gun.numberOfBullets);
}

void ShowCount(engine::Text* counter, int count) {
    if (counter) counter->text = std::to_string(count);
}

}  // namespace weapons
