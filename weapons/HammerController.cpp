/*
 * Sends one straight projectile from the muzzle per due shot, on the shared gun state; the held
 * flag retries every frame.
 */
#include "weapons/HammerController.h"

#include "engine/core/SceneObject.h"

void HammerController::Update() {
    if (ak_shoot) Shoot();
    if (isThrowable && numberOfBullets <= 0) Owner().SetActive(false);
}

void HammerController::Shoot() {
    if (!Ready()) return;
    --numberOfBullets;
    Rearm(ak_shootCycle);
    ShootStraight();
}

// Tests only the cycle, so an empty magazine or a running reload does not stop it.
void HammerController::ShootTank() {
    if (!CycleElapsed()) return;
    Rearm(fireCycle);
    ShootStraight();
}

void HammerController::ShootStraight() {
    if (engine::SceneObject* copy = CopyProjectile(ExitPosition())) {
        HandDamage(*copy);
        weapons::Launch(*copy, ExitForward() * static_cast<float>(speed));
    }
    PlayFire();
}

void HammerController::StartReloading() { StartCoroutine(weapons::ReloadRoutine(*this, nullptr)); }
