/*
 * Each hit reaches the player in full, even when the carrier survives it or breaks under it.
 */
#include "world/props/InvisibleBoatForPlayerScript.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "world/player/PlayerManager.h"

void InvisibleBoatForPlayerScript::DamagePlayer(float damage) {
    // From 30 health, a hit of 20 leaves 10, while one of exactly 30 destroys the carrier.
    if (boat_health - damage > 0) {
        boat_health -= damage;
    } else if (!Owner().IsBeingDestroyed()) {
        engine::Log::Info("DestroyBoat");
        boat_health = 0;
        engine::Destroy(&Owner());
    }
    if (engine::SceneObject* p = _player.Get())
        if (auto* pm = p->GetComponent<PlayerManager>()) pm->HittedOnBoat(damage);
}
