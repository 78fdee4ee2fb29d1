#pragma once
// A car on simulated wheels. This holds what the gravity gun reads and switches: the placing height and the
// wheels-off state while the car hangs on the gun; driving, steering, sounds and the wheels themselves grow here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On every car.
class CarController : public engine::Behaviour<CarController> {
public:
    float height_from_ground = 0.7f;          ///< metres above the hit point at which the gravity gun places the car
    bool isGrabbedWithGravityGun = false;     ///< the car hangs on the gravity gun; its wheels are off
    engine::Ref<engine::SceneObject> wheelsCopy;  ///< static wheels shown while the simulated wheels are off

    /// Wheels on (true) or replaced by the static copy (false); off also marks the car as grabbed.
    void TurnOffTheWheels(bool on) {
        if (engine::SceneObject* copy = wheelsCopy.Get()) copy->SetActive(!on);
        if (!on) isGrabbedWithGravityGun = true;
    }
};
