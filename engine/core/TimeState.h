#pragma once
// The clocks' storage, shared by Time and the frame loop. Not for game code.

#include "engine/core/Time.h"

namespace engine {

struct Time::State {
    double gameTime = 0;
    double fixedTime = 0;
    double realTime = 0;
    double accumulator = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixed = false;
};

}  // namespace engine
