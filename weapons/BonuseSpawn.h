#pragma once
// The scatterer of bonus pickups. This holds what the map's clean-up calls; the pickups grow here.

#include "engine/core/Component.h"

/// One per map that has bonus pickups.
class BonuseSpawn : public engine::Behaviour<BonuseSpawn> {
public:
    int spawnRounds = 0;  ///< times the pickups were scattered (a fresh map counts 0)

    /// Removes every scattered pickup.
    void DeleteAllTheBonuses() {}
    /// Scatters the pickups anew.
    void SpawnAllTheBonuses() { ++spawnRounds; }
};
