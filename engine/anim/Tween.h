#pragma once
// A handle to a running tween. Tweens are made by the functions in Tweens.h and start on the next frame; the
// handle only configures and controls them, and dropping it changes nothing. Configure a tween (ease, loops,
// delay, callbacks) right after making it, before it begins.
//
// Timing: a tween waits its delay, then plays `loops` cycles of its duration (-1 for ever). Restart loops jump
// back to the start value; yoyo loops play every second cycle backward. Tweens advance once per frame, after the
// input hooks and before Update, by the scaled frame delta (so they stand still at time scale 0) unless
// SetUnscaled. Start values are taken from the target when the delay is over.
// Ending: after the last cycle the tween writes its final value, calls OnComplete, then OnKill. Kill() stops it
// where it is and calls only OnKill; Kill(true) writes the final value first and calls OnComplete too. A tween
// whose target transform (or linked object) is deleted stops silently: no callback runs, since the callbacks
// usually touch the deleted object.
// Threading: main thread only.

#include <functional>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/anim/LoopType.h"

namespace engine {

class Object;

namespace detail {
class TweenCore;
}

class Tween {
public:
    /// A handle to nothing: every call on it does nothing.
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core(std::move(core)) {}

    /// True until the tween completes or is killed.
    bool IsActive() const;
    /// Active, past its delay and not paused.
    bool IsPlaying() const;
    /// True once it played to its end (not when killed before).
    bool IsComplete() const;

    /// The easing of each cycle (OutQuad by default; Linear for sequences and punches).
    Tween& SetEase(Ease ease);
    /// Plays `loops` cycles (-1 for ever; 0 and 1 both play once).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Waits `seconds` before the first cycle.
    Tween& SetDelay(float seconds);
    /// Runs on the unscaled frame delta (keeps playing at time scale 0).
    Tween& SetUnscaled(bool value = true);
    /// Kills the tween silently once `owner` is deleted (for tweens that have no target transform).
    Tween& SetLink(const Object& owner);
    /// Called when the delay is over and the start values are taken.
    Tween& OnStart(std::function<void()> fn);
    /// Called after each step that wrote values.
    Tween& OnUpdate(std::function<void()> fn);
    /// Called once when the tween reaches its end (or is killed with complete).
    Tween& OnComplete(std::function<void()> fn);
    /// Called once when the tween stops for any reason except the deletion of its target.
    Tween& OnKill(std::function<void()> fn);

    /// Stops the tween; with `complete` it first jumps to the end and calls OnComplete.
    void Kill(bool complete = false);
    /// Same as Kill(true).
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    /// Seconds of one cycle (or of all cycles); -1 for an endless tween's total.
    float Duration(bool includeLoops = true) const;
    /// Seconds played since the delay ended.
    float Elapsed() const;

    /// The shared state (engine/anim only).
    detail::TweenCore* Core() const { return core.get(); }
    const std::shared_ptr<detail::TweenCore>& SharedCore() const { return core; }

protected:
    /// The state, or null when it is nested in a sequence (nested tweens are driven by their sequence).
    detail::TweenCore* Controllable(const char* what) const;

    std::shared_ptr<detail::TweenCore> core;
};

}  // namespace engine
