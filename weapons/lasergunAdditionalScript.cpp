/*
 * Copies the projectile to the hit point, sets it up and launches it along the gun's exit
 * direction.
 */
#include "weapons/lasergunAdditionalScript.h"

#include "engine/core/SceneObject.h"
#include "weapons/MineScript.h"

void lasergunAdditionalScript::Shoot(const engine::Vector3& point) {
    if (!Ready()) return;
    // Rearmed before the copy is made, so the cycle restarts even when no projectile results.
    Rearm(ak_shootCycle);
    if (engine::SceneObject* copy = CopyProjectile(point)) {
        if (auto* mine = copy->GetComponent<MineScript>()) mine->obj_to_look_at = &Owner();
        HandDamage(*copy);
        weapons::Launch(*copy, ExitForward() * static_cast<float>(speed));
    }
    PlayFire();
}

void lasergunAdditionalScript::StartReloading() { StartCoroutine(weapons::ReloadRoutine(*this, nullptr)); }
