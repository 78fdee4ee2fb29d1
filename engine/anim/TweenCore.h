#pragma once
// The shared state behind a Tween handle, and the base of every kind of tween (value tweens, sequences). Only
// engine/anim uses it; game code holds Tween handles. Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/anim/LoopType.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::detail {

class TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    float duration = 0;                  ///< seconds per cycle
    float delay = 0;                     ///< seconds before the first cycle
    int loops = 1;                       ///< cycles to play; -1 plays for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;               ///< runs on the unscaled delta instead of game time
    Ref<Transform> target;               ///< the transform it writes, when hasTarget
    bool hasTarget = false;
    Ref<Object> link;                    ///< an object whose deletion kills the tween, when hasLink
    bool hasLink = false;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    TweenCore* parent = nullptr;         ///< the sequence that owns it, if nested
    bool killed = false;
    bool begun = false;                  ///< start values captured (the delay is over)
    bool paused = false;
    bool completed = false;
    double delayElapsed = 0;             ///< seconds
    double position = 0;                 ///< seconds since the first cycle began, all cycles

    /// Seconds of all cycles; infinity for endless loops.
    double FullDuration() const;
    /// Seconds of all cycles, an endless loop counted as one cycle (its length inside a sequence).
    double FiniteDuration() const;
    /// Captures start values on the first call; later calls do nothing.
    void BeginOnce();
    /// Moves to `pos` seconds since the first cycle began and writes the values there. Sequences fire the
    /// callbacks they pass when `fire` is set.
    virtual void GoTo(double pos, bool fire);
    /// Moves to the final state: the end of the last cycle (the end value for endless loops).
    void GoToEnd();
    /// False once something it writes was deleted.
    virtual bool TargetsAlive() const { return !hasTarget || target.Get() != nullptr; }
    /// Marks it (and what it nests) killed, without callbacks.
    virtual void MarkKilled() { killed = true; }
    /// Ends it: with `complete` it jumps to the end and calls OnComplete; then OnKill. Does nothing when it
    /// already ended.
    void Finish(bool complete);

    /// Cycle index and progress in [0, 1] within it for a position in seconds.
    void Split(double pos, int64_t& cycle, double& progress) const;
    /// True when `cycle` plays from start to end.
    bool Forward(int64_t cycle) const { return loopType != LoopType::Yoyo || cycle % 2 == 0; }

protected:
    /// Captures the start values (from the target's current state).
    virtual void OnBegin() {}
    /// Writes the value for eased progress `eased` (0 at the start value, 1 at the end value).
    virtual void Apply(float /*eased*/) {}
};

}  // namespace engine::detail
