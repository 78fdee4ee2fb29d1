#pragma once
// The player's entry into and exit from the nearest vehicle. This holds what the HUD and the registry call:
// whether the player sits in a vehicle and the exit beside the seat; finding, entering and driving vehicles
// grow here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

/// On the player. While seated the player object is inactive and parented to the vehicle's seat pivot.
class VehicleDriving : public engine::Behaviour<VehicleDriving> {
public:
    engine::Ref<engine::SceneObject> vehicle;                ///< the vehicle the player sits in or is nearest to
    engine::Ref<engine::SceneObject> playerControllerPanel;  ///< the on-foot control panel
    engine::Vector3 get_in_position_saved;  ///< the player's position relative to the seat pivot when he got in
    bool isInCar = false;                   ///< the player sits in a vehicle

    /// Takes the player out of the vehicle: beside the seat pivot at the horizontal offset he got in at, 0.4
    /// above it, upright and active again.
    void GetOutCar();
};
