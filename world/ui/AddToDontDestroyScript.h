#pragma once
// Keeps its object (its root, with everything below) across scene loads.
// Threading: main thread only.

#include "engine/core/Component.h"

class AddToDontDestroyScript : public engine::Behaviour<AddToDontDestroyScript> {
public:
    /// Marks the object to survive scene loads.
    void Awake() override;
};
