/*
 * Collects damageable objects as their colliders enter the trigger volume and hands out the damage
 * when Boom is called. The first matching component decides which list an object goes into, and
 * the exit handler tests its kinds in the same relative order. Boom looks the component up again
 * on every live entry, because objects can vanish or change between entering and the blast. The
 * damage value is read at Boom, except for barrels, which take it on entry.
 */
#include "weapons/BombSphereScript.h"

#include <algorithm>

#include "creatures/MobBasicBehavior.h"
#include "creatures/NextbotScript.h"
#include "creatures/PartOfBodyScript.h"
#include "creatures/SteveBotHealthManager.h"
#include "engine/physics/Collider.h"
#include "weapons/barrel.h"
#include "world/player/PlayerManager.h"
#include "world/props/BoatScript.h"
#include "world/vehicles/VehicleHealthManager.h"

using engine::SceneObject;

namespace {

// Keeps one entry per object: a vehicle with three colliders enters three times but is hit once by
// Boom.
void AddOnce(BombSphereScript::List& list, SceneObject& object) {
    if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &object; }))
        list.emplace_back(&object);
}

void RemoveFrom(BombSphereScript::List& list, SceneObject& object) {
    std::erase_if(list, [&](const auto& r) { return r.Get() == &object; });
}

/// Calls `hit` with each listed object that still exists. A damage entry may destroy or add entries, so the
/// walk goes over a snapshot.
template <class Fn>
void ForEachLive(const BombSphereScript::List& list, Fn&& hit) {
    const BombSphereScript::List snapshot = list;
    for (const auto& ref : snapshot)
        if (SceneObject* o = ref.Get()) hit(*o);
}

}  // namespace

void BombSphereScript::OnTriggerEnter(engine::Collider& other) {
    SceneObject& o = other.Owner();
    if (o.GetComponent<PartOfBodyScript>()) {
        AddOnce(bodyParts, o);
    } else if (o.GetComponent<NextbotScript>()) {
        // Listed by the marker alone; Boom then needs MobBasicBehavior on the same object to take
        // health from it.
        AddOnce(nextbotsBodies, o);
    } else if (o.GetComponent<PlayerManager>() && isItBomb) {
        // When `isItBomb` is false the player's object fails this test and falls through to the
        // remaining kinds.
        isPlayerNear = true;
        Player = &o;
    } else if (o.GetComponent<VehicleHealthManager>()) {
        AddOnce(vehicles, o);
    } else if (auto* b = o.GetComponent<Shardel::barrel>()) {
        b->Damage(_damage);
    } else if (o.GetComponent<BoatScript>()) {
        AddOnce(boats, o);
    } else if (o.GetComponent<SteveBotHealthManager>()) {
        AddOnce(steve_bots, o);
    }
}

void BombSphereScript::OnTriggerExit(engine::Collider& other) {
    SceneObject& o = other.Owner();
    if (o.GetComponent<PartOfBodyScript>()) {
        RemoveFrom(bodyParts, o);
    } else if (o.GetComponent<PlayerManager>() && isItBomb) {
        // The reference and the flag change together, since Boom requires both before it hurts the
        // player.
        Player.Reset();
        isPlayerNear = false;
    } else if (o.GetComponent<VehicleHealthManager>()) {
        RemoveFrom(vehicles, o);
    } else if (o.GetComponent<SteveBotHealthManager>()) {
        RemoveFrom(steve_bots, o);
    }
}

void BombSphereScript::Boom() {
    ForEachLive(bodyParts, [&](SceneObject& o) {
        // The damage source handed over is the object carrying this volume, not whoever fired it.
        if (auto* part = o.GetComponent<PartOfBodyScript>()) part->ObjectTouchedByBullet(&Owner(), _explosion_force, _damage);
    });
    ForEachLive(nextbotsBodies, [&](SceneObject& o) {
        if (auto* mob = o.GetComponent<MobBasicBehavior>()) mob->_health -= _damage;
    });
    ForEachLive(vehicles, [&](SceneObject& o) {
        if (auto* v = o.GetComponent<VehicleHealthManager>()) v->VehicleHitted(_damage);
    });
    ForEachLive(boats, [&](SceneObject& o) {
        if (auto* boat = o.GetComponent<BoatScript>()) boat->DamagePlayer(_damage);
    });
    ForEachLive(steve_bots, [&](SceneObject& o) {
        if (auto* bot = o.GetComponent<SteveBotHealthManager>()) bot->SteveBotHit(_damage);
    });
    if (isPlayerNear && isItBomb)
        if (SceneObject* p = Player.Get())
            if (auto* pm = p->GetComponent<PlayerManager>()) pm->Hitted(_damage);
}
