#pragma once
// The per-scene registry of everything placed while the game runs, and the scene-wide wake flag.
//
// Lists keep references in the order they were added and may hold destroyed entries: readers skip them.
// Destroyed creatures leave their lists on the next frame; the other lists are pruned 1 s after an erase.
// The registry destroys objects only in EraseAllObjects and never creates any.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class BuilderWeaponScript;

/// One per map scene, on an object of its own.
class MobsController : public engine::Behaviour<MobsController> {
public:
    using List = std::vector<engine::Ref<engine::SceneObject>>;

    List nextbots;   ///< creatures of the nextbot side
    List enemies;    ///< creatures of the enemy side
    List allies;     ///< allied creatures and the bots of the simulated multiplayer
    List vehicles;   ///< drivable vehicles
    List evil_cars;  ///< vehicles turned hostile
    List buildings;  ///< buildings and props, and armed mines stuck to an object
    List blocks;     ///< blocks placed on the world grid
    List portals;    ///< portals placed by the portal gun
    engine::Ref<BuilderWeaponScript> _builder_mech_controller;  ///< its occupied grid cells are freed on erase
    engine::Ref<engine::SceneObject> _player;                   ///< the player's object
    bool isSmthActive = false;  ///< the wake flag: creatures and hostile vehicles act only while it is set

    /// Destroys every registered object (constant vehicles excepted) and prunes all lists 1 s later.
    /// A player seated in an object being erased is taken out of it first.
    void EraseAllObjects();
    /// Clears the wake flag, disarms the hostile vehicles and puts every creature to sleep.
    void StopAllMobs();
    /// Sets the wake flag.
    void TurnOnSmthActive() { isSmthActive = true; }
    /// Removes the destroyed entries of all eight lists (scheduled by EraseAllObjects).
    void DeleteConts();

    /// The wake rule, then the pruning of the creature lists.
    void Update() override;

private:
    void ReleasePlayerFrom(engine::SceneObject& object);
    void DestroyEntry(engine::SceneObject& object);
};

// The wake rule counts entries, destroyed ones included: a creature destroyed in frame N is pruned in frame
// N+1 and the flag clears in frame N+2. Erasing never touches the flag; the rule clears it once the creature
// lists and `evil_cars` hold no entries.
//
// Erasing a vehicle destroys its children, and a seated player is a child of his vehicle's seat. Before an
// object is destroyed, a player below it is taken out through the player's VehicleDriving and, if he is still
// below it afterwards, detached to the scene root where he is, so that the erase never removes the player.
