#pragma once

#include "engine/core/Component.h"

/// On every piece of a body that can fly off: deletes it a random while after it broke off.
class destroyPartOfBody : public engine::Behaviour<destroyPartOfBody> {
public:
    /// Schedules `DeleteObj` after a delay drawn uniformly from [minTime, maxTime] seconds.
    void SetUpDeleting(float minTime, float maxTime);
    /// Destroys the object that carries the component.
    void DeleteObj();
};
