#pragma once
// Removes its object after a random time between `minTime` and `maxTime` seconds of game time (both included),
// drawn once on creation. Added at run time to debris and detached parts, which then vanish 5 to 10 s later.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On debris and anything else that goes after a while.
class DestroyAfterTime : public engine::Behaviour<DestroyAfterTime> {
public:
    float minTime = 5;   ///< seconds
    float maxTime = 10;  ///< seconds

    /// Removes the object.
    void DeleteObj();

    void Awake() override;
};
