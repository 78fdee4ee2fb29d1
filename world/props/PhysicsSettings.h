#pragma once
// A scene's physics setting: whether the physics engine reuses its collision callback records. Our physics layer
// always reuses its message buffers (messages are valid only during their call), so the switch is kept as scene
// data and changes nothing.
// Threading: main thread only.

#include "engine/core/Component.h"

/// One per scene that sets it.
class PhysicsSettings : public engine::Behaviour<PhysicsSettings> {
public:
    bool isReuseCollisionCallbacks = true;
};
