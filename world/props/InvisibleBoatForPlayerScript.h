#pragma once
// The invisible boat that carries a player who slid onto the water without a boat. This holds its health and
// the damage entry the rocket bomb calls; the ragdoll and the get-out button grow here with the boat map.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the invisible boat template, beside its BoatScript.
class InvisibleBoatForPlayerScript : public engine::Behaviour<InvisibleBoatForPlayerScript> {
public:
    engine::Ref<engine::SceneObject> _player;  ///< the player object
    float boat_health = 0;                     ///< the carrier's health

    /// Takes the damage from the carrier (at 0 it is destroyed), then from the player without any guard.
    void DamagePlayer(float damage);
};
