/*
 * Leads three triggers, the delayed call from Start, a hard collision and lost health, into
 * Explode, which gathers the colliders in range once and uses that list for voxel removal and then
 * for damage.
 */
#include "weapons/barrel.h"

#include <cmath>

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "voxel/quarrix/Explosive.h"
#include "weapons/BlastSupport.h"

namespace Shardel {

void barrel::Start() {
    if (!isItTriggerExploded) StartCoroutine(weapons::CallAfter(triggerDelay, [this] { Explode(); }));
}

void barrel::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Vector3 perStep = collision.impulse / engine::Time::kFixedDeltaTime;
    // Each axis is tested on its own, whatever its sign: with a limit of 300, (250, 250, 0) does
    // not explode although its length is about 354.
    if (std::fabs(perStep.x) > MinImpulsToExplode || std::fabs(perStep.y) > MinImpulsToExplode ||
        std::fabs(perStep.z) > MinImpulsToExplode)
        Explode();
}

void barrel::Damage(float damage) {
    bomb_health -= damage;
    if (bomb_health <= 0) Explode();
}

void barrel::Explode() {
    if (isExploded) return;
    // Set before the effects run, so a trigger that comes back here during the blast returns at
    // once.
    isExploded = true;
    weapons::PlayDetached(particle.Get());
    particle.Reset();
    const engine::Vector3 centre = GetTransform().Position();
    const auto inRange = weapons::CollidersAround(centre, radius);
    for (const auto& ref : inRange)
        if (engine::Collider* c = ref.Get()) weapons::ShardelRemovalFor(*c, centre, force, overrideMax);
    if (auto* explosive = GetComponent<Quarrix::Explosive>()) explosive->Explode();
    weapons::DirectBlastDamage(inRange, &Owner(), _explosion_force, _damage);
    engine::Destroy(&Owner());
}

}  // namespace Shardel
