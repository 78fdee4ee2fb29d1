#pragma once
// The grab button of the gravity gun: pressed it takes what the crosshair rests on, released it lets go. Getting
// into a vehicle uses the same switch to drop what the gun carries. The button's look and the tool-choice
// buttons grow here.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GravityGun;

/// On the HUD's grab button.
class GravityMoveButtonScript : public engine::Behaviour<GravityMoveButtonScript> {
public:
    engine::Ref<GravityGun> gravity_gun_script;  ///< the player's gravity gun
    bool isTaking = false;                       ///< the gun holds what it grabbed

    /// Grab (true) or release (false) with the gravity gun.
    void TakeMode(bool turn);
};
