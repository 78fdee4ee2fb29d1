#pragma once
// A hot-air balloon, steered from the ground with its burner buttons. This holds the burner direction that the
// buttons set and the flag the gravity gun sets while it carries the balloon; the flight and the burner effects
// grow here.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On every hot-air balloon (registered in `MobsController.buildings`).
class airbaloonflightscript : public engine::Behaviour<airbaloonflightscript> {
public:
    int direction = 0;                        ///< 1 rise, -1 sink, 0 hold
    bool is_grabbed_with_GravityGun = false;  ///< the gravity gun carries the balloon

    /// The burner buttons: 1 rises, -1 sinks, 0 holds.
    void FlightDir(int n) { direction = n; }
    /// Sets the grabbed flag.
    void GrabWithGravityGun(bool grabbed) { is_grabbed_with_GravityGun = grabbed; }
};
