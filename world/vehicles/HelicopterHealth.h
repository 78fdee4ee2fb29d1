#pragma once
// Crash damage of helicopters and jets: a collider entering the aircraft's trigger while the aircraft moves
// faster than `kCrashSpeed` counts as a crash when the collider's object, or its parent, is a Shardel voxel
// object. With the player aboard the crash goes to the vehicle's health (speed x `velocity_multiplier`) and the
// aircraft bursts only once the player's own health is gone; without him it costs the aircraft's own `health`
// twice that, and the aircraft bursts at 0.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class VehicleHealthManager;

/// On helicopters and jets, beside their VehicleHealthManager.
class HelicopterHealth : public engine::Behaviour<HelicopterHealth> {
public:
    /// Speed at or below which a contact does nothing, m/s.
    static constexpr float kCrashSpeed = 8;

    float health = 100;               ///< the aircraft's own health, used while the player is not aboard
    float velocity_multiplier = 0.2f; ///< damage per m/s of speed
    engine::Ref<VehicleHealthManager> vehicle_health_manager;  ///< found on the same object on creation
    engine::Ref<engine::SceneObject> bursted_helicopter_body;  ///< the wreck
    engine::Ref<engine::SceneObject> player;                   ///< the player object

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Burst();
};
