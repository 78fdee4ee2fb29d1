/*
 * Passes the whole damage on to the seated player's PlayerManager; the boat itself keeps no health
 * here.
 */
#include "world/props/BoatScript.h"

#include "engine/core/Log.h"
#include "world/player/PlayerManager.h"

void BoatScript::DamagePlayer(float damage) {
    engine::Log::Info("Boat TouchedWith Rocket");
    engine::SceneObject* seated = player.Get();
    if (!seated) return;
    if (auto* pm = seated->GetComponent<PlayerManager>()) pm->Hitted(damage);
}
