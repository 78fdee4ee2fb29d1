/*
 * Reads and sets the clocks held in one shared State. While inFixed is set, GameTime and DeltaTime
 * switch to the physics step's values, so the same game code works in both kinds of callback.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/TimeState.h"

namespace engine {

Time::State& Time::S() {
    static State s;
    return s;
}

double Time::GameTime() { return S().inFixed ? S().fixedTime : S().gameTime; }
float Time::DeltaTime() { return S().inFixed ? kFixedDeltaTime : S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
double Time::RealTime() { return S().realTime; }
double Time::FixedTime() { return S().fixedTime; }
int64_t Time::FrameCount() { return S().frameCount; }
bool Time::InFixedStep() { return S().inFixed; }
float Time::TimeScale() { return S().timeScale; }
// NaN is unequal to itself and becomes 0, as do negative scales.
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale == scale ? scale : 0.0f); }
int Time::TargetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

}  // namespace engine
