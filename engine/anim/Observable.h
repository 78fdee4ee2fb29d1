#pragma once
// Timer streams on the game clock (or real time when `unscaled`): they emit 0, 1, 2, ... when due, once per
// frame in the animation hook's step (see Tween.h), and stand still at time scale 0 on the game clock. Each
// subscription starts its own timer at the moment it subscribes.
//
//   Observable::Timer(0.5f).Subscribe([this](int64_t) { _isPreparing = false; }).AddTo(*this);
//
// Threading: main thread only.

#include <cstdint>

#include "engine/anim/Stream.h"

namespace engine {

class Observable {
public:
    /// Emits 0 after `due` seconds, then completes.
    static Stream<int64_t> Timer(float due, bool unscaled = false);
    /// Emits 0 after `due` seconds, then 1, 2, ... every `period` seconds.
    static Stream<int64_t> Timer(float due, float period, bool unscaled = false);
    /// Emits 0, 1, 2, ... every `period` seconds, the first after one period.
    static Stream<int64_t> Interval(float period, bool unscaled = false);

    /// Timers currently running.
    static int TimerCount();
    /// Stops every timer without calls (scene resets, tests).
    static void StopAllTimers();
};

}  // namespace engine
