#pragma once
// A hot-air balloon, steered from the ground with its burner buttons. This holds the burner direction that the
// buttons set; the flight, the burner effects and the gravity-gun flag grow here.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On every hot-air balloon (registered in `MobsController.buildings`).
class airbaloonflightscript : public engine::Behaviour<airbaloonflightscript> {
public:
    int direction = 0;  ///< 1 rise, -1 sink, 0 hold

    /// The burner buttons: 1 rises, -1 sinks, 0 holds.
    void FlightDir(int n) { direction = n; }
};
