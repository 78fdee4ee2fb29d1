#pragma once
// Marks a vehicle that survives the map's clean-up.

#include "engine/core/Component.h"

/// On a placed vehicle: with `isThisConstantCar` set, erasing the registry leaves the vehicle in the scene and
/// in its list.
class IsThisCarDeletableScript : public engine::Behaviour<IsThisCarDeletableScript> {
public:
    bool isThisConstantCar = false;  ///< the vehicle belongs to the map and is never erased
};
