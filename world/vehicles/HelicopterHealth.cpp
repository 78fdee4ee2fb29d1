/*
 * Turns fast contacts into damage along one of two paths, chosen by whether the player sits in
 * this aircraft. Both paths end in Burst, which swaps the aircraft for its wreck.
 */
#include "world/vehicles/HelicopterHealth.h"

#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "voxel/shardel/VoxelObject.h"
#include "world/player/PlayerManager.h"
#include "world/vehicles/VehicleDriving.h"
#include "world/vehicles/VehicleHealthManager.h"

using engine::SceneObject;

namespace {

bool IsVoxelObject(const SceneObject& o) {
    if (o.GetComponent<Shardel::VoxelObject>()) return true;
    // Only the direct parent is tried; a voxel object higher up does not count.
    const engine::Transform* parent = o.transform.Parent();
    return parent && parent->Owner().GetComponent<Shardel::VoxelObject>();
}

}  // namespace

void HelicopterHealth::Awake() { vehicle_health_manager = GetComponent<VehicleHealthManager>(); }

void HelicopterHealth::OnTriggerEnter(engine::Collider& other) {
    if (Owner().IsBeingDestroyed()) return;
    auto* body = GetComponent<engine::Rigidbody>();
    const float speed = body ? body->Velocity().Magnitude() : 0;
    if (speed <= kCrashSpeed) return;
    const bool voxelHit = IsVoxelObject(other.Owner());
    VehicleHealthManager* vehicleHealth = vehicle_health_manager.Get();
    SceneObject* pilot = player.Get();
    if (pilot && vehicleHealth && vehicleHealth->GetPlayerInVehicle() == pilot) {
        if (voxelHit) vehicleHealth->VehicleHitted(speed * velocity_multiplier);
        // The hit may already have destroyed the aircraft, and Burst must not run twice.
        if (Owner().IsBeingDestroyed()) return;
        auto* manager = pilot->GetComponent<PlayerManager>();
        if (!manager || manager->_health > 0) return;
        // The seated player is parented to the aircraft, so he has to leave before Burst destroys
        // it.
        if (auto* driving = pilot->GetComponent<VehicleDriving>()) driving->GetOutCar();
        Burst();
        return;
    }
    // At 20 m/s and a multiplier of 0.2 a crash costs 8, so 100 health lasts twelve such crashes
    // and ends at the thirteenth.
    if (voxelHit) health -= speed * velocity_multiplier * 2;
    if (health <= 0) Burst();
}

void HelicopterHealth::Burst() {
    VehicleHealthManager::ShowWreck(bursted_helicopter_body.Get());
    VehicleHealthManager::RemoveFromRegistry(Owner());
    engine::Destroy(&Owner());
}
