#pragma once
// A hot-air balloon. This holds the grabbed flag that the gravity gun sets; the burner and the flight grow here.

#include "engine/core/Component.h"

/// On every hot-air balloon.
class airbaloonflightscript : public engine::Behaviour<airbaloonflightscript> {
public:
    bool is_grabbed_with_GravityGun = false;  ///< the gravity gun carries the balloon

    /// Sets the grabbed flag.
    void GrabWithGravityGun(bool grabbed) { is_grabbed_with_GravityGun = grabbed; }
};
