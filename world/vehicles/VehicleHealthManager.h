#pragma once
// A vehicle's health and the damage entry that blasts, traps, rockets and creatures call. At 0 or below the
// vehicle is replaced by its wreck and leaves the registry. Health only falls; a destroyed vehicle takes no more
// damage.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On every destructible vehicle's root object.
class VehicleHealthManager : public engine::Behaviour<VehicleHealthManager> {
public:
    float health = 100;                                  ///< the vehicle is destroyed at 0 or below
    engine::Ref<engine::SceneObject> rotation_keeper;    ///< the seat pivot; a seated player is one of its children
    engine::Ref<engine::SceneObject> bursted_vehicle;    ///< the wreck, a hidden child shown on destruction

    /// The damage entry: passes the damage to a seated player (who, seated and inactive, takes none), then takes
    /// it from the vehicle's health and destroys the vehicle at 0 or below.
    void VehicleHitted(float damage);
    /// Takes a seated player out, shows the wreck in the vehicle's place, takes the vehicle out of the registry
    /// and destroys it.
    void DestroyCar();
    /// The first child of the seat pivot that carries a PlayerManager, or nullptr.
    engine::SceneObject* GetPlayerInVehicle() const;

    /// Takes `vehicle` out of the scene registry's `vehicles`, else out of its `evil_cars`, where listed.
    static void RemoveFromRegistry(const engine::SceneObject& vehicle);
    /// Unparents the wreck `wreck` (keeping its world pose) and shows it.
    static void ShowWreck(engine::SceneObject* wreck);

private:
    void TakeDamage(float damage);
};
