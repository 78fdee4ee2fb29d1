#pragma once
// The vehicle-block builder. This holds the press state the weapon switcher sets; placing and deleting
// vehicle blocks grow here.

#include "engine/core/Component.h"
#include "weapons/builders/BuilderButton.h"

/// The vehicle-block builder tool ("car_builder_mode_weapon").
class CarBuilderWeapon : public engine::Behaviour<CarBuilderWeapon>, public weapons::BuilderButton {
public:
    /// The release of the fire button.
    void ButtonUp() { isButtonPressed = false; }
};
