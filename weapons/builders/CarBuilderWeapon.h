#pragma once
// The vehicle-block builder. This holds the press state the weapon switcher sets; placing and deleting
// vehicle blocks grow here.

#include "engine/core/Component.h"
#include "engine/core/Time.h"

/// The vehicle-block builder tool ("car_builder_mode_weapon").
class CarBuilderWeapon : public engine::Behaviour<CarBuilderWeapon> {
public:
    float time_between_down_up = 0;  ///< game time of the last press, seconds
    bool isButtonPressed = false;    ///< the fire button is held
    bool isBlockSpawned = false;     ///< this press has placed its block

    /// The press of the fire button.
    void ButtonDown() {
        time_between_down_up = static_cast<float>(engine::Time::GameTime());
        isButtonPressed = true;
        isBlockSpawned = false;
    }
    /// The release of the fire button.
    void ButtonUp() { isButtonPressed = false; }
};
