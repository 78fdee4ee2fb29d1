#pragma once
// The grab button of the gravity gun. This holds the switch that getting into a vehicle uses to drop what the
// gun carries; the gun calls, the button's look and the tool-choice buttons grow here.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On the HUD's grab button.
class GravityMoveButtonScript : public engine::Behaviour<GravityMoveButtonScript> {
public:
    bool isTaking = false;  ///< the gun holds what it grabbed

    /// Grab (true) or release (false) with the gravity gun.
    void TakeMode(bool turn) { isTaking = turn; }
};
