#pragma once
// The damage volume carried by every projectile, bomb and mine: a trigger collider on the same object defines
// it. It keeps lists of the damageable things that entered it and, at Boom, applies its damage to each.
//
// Entering, first that applies to the collider's object: a body part, a nextbot-marked creature, the player
// (only while `isItBomb`), a vehicle, an explosive barrel (damaged at once, not listed), a boat, a bot. Leaving
// takes body parts, the player, vehicles and bots out again; nextbot-marked creatures and boats stay listed.
// Boom skips listed objects that no longer exist and never empties the lists.
//
// On a projectile the volume must come before the component that calls Boom on contact, so that the collider
// struck is listed before the blast.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The damage volume.
class BombSphereScript : public engine::Behaviour<BombSphereScript> {
public:
    using List = std::vector<engine::Ref<engine::SceneObject>>;

    List bodyParts;       ///< objects with PartOfBodyScript inside the volume
    List nextbotsBodies;  ///< objects with NextbotScript that entered the volume
    List vehicles;        ///< objects with VehicleHealthManager inside
    List boats;           ///< objects with BoatScript that entered
    List steve_bots;      ///< objects with SteveBotHealthManager inside
    engine::Ref<engine::SceneObject> Player;  ///< the player's object while inside (only for a bomb volume)
    float _explosion_force = 10;  ///< force handed to body parts
    float _damage = 10;           ///< damage of the volume; guns overwrite it per shot
    bool isPlayerNear = false;    ///< the player is inside (only for a bomb volume)
    bool isItBomb = true;         ///< the volume can hurt the player

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// Applies the damage to everything listed: body parts, nextbot-marked creatures, vehicles, boats, bots, and
    /// last the player when inside and `isItBomb`.
    void Boom();
};
