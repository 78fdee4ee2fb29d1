/*
 * Detonates on a collision or, for a timed bomb, when the delay begun in Start runs out; both
 * paths end in Explode. A collision first damages the struck object, then sets off the bomb's
 * Quarrix Explosive if it has one, then runs the Shardel blast. The owner's being-destroyed mark
 * doubles as the "already exploded" flag, so whichever path comes second returns at once.
 */
#include "weapons/BombForToiletWithRockets.h"

#include "creatures/MobBasicBehavior.h"
#include "creatures/SteveBotHealthManager.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "voxel/quarrix/Explosive.h"
#include "weapons/BlastSupport.h"
#include "world/player/PlayerManager.h"
#include "world/props/InvisibleBoatForPlayerScript.h"
#include "world/vehicles/VehicleHealthManager.h"

namespace Shardel {

void BombForToiletWithRockets::Start() {
    if (!isItTriggerExploded) StartCoroutine(weapons::CallAfter(triggerDelay, [this] { Explode(); }));
}

void BombForToiletWithRockets::OnCollisionEnter(const engine::Collision& collision) {
    if (Owner().IsBeingDestroyed()) return;
    if (engine::SceneObject* hit = collision.gameObject) {
        if (auto* player = hit->GetComponent<PlayerManager>()) {
            player->Hitted(_damage);
        } else if (auto* mob = hit->GetComponent<MobBasicBehavior>()) {
            mob->_health -= _damage;
        } else if (auto* vehicle = hit->GetComponent<VehicleHealthManager>()) {
            vehicle->VehicleHitted(_damage);
        } else if (auto* bot = hit->GetComponent<SteveBotHealthManager>()) {
            bot->SteveBotHit(_damage);
        }
    }
    // Comes before Explode, which requests the destruction of the object holding this component.
    if (auto* explosive = GetComponent<Quarrix::Explosive>()) explosive->Explode();
    Explode();
}

void BombForToiletWithRockets::Explode() {
    engine::SceneObject& self = Owner();
    if (self.IsBeingDestroyed()) return;
    weapons::PlayDetached(particle.Get());
    particle.Reset();
    const engine::Vector3 centre = GetTransform().Position();
    for (const auto& ref : weapons::CollidersAround(centre, radius)) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        weapons::ShardelRemovalFor(*c, centre, force, overrideMax);
        // The removal may have destroyed this collider, so the Ref is checked again before `c` is
        // used further.
        if (!ref) continue;
        weapons::PushAway(*c, self, centre, force);
        if (auto* carrier = c->GetComponent<InvisibleBoatForPlayerScript>()) carrier->DamagePlayer(_damage);
    }
    engine::Destroy(&self);
}

}  // namespace Shardel
