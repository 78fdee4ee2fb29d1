#pragma once
// The loading spinner: turns its object about its z axis by a fixed step each frame.
// Threading: main thread only.

#include "engine/core/Component.h"

class CircleLoaderRotation : public engine::Behaviour<CircleLoaderRotation> {
public:
    float rotation_speed = 2;  ///< degrees per frame (not per second)

    void Update() override;
};
