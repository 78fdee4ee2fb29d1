/*
 * Turns a position in seconds into a written value: Split finds the cycle and the progress within
 * it, backward yoyo cycles are mirrored, and the eased result goes to Apply. Start values are
 * captured on the first move. Finish reaches the final value through GoTo too, so loops and easing
 * shape it the same way.
 */
#include "engine/anim/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/Guard.h"

namespace engine::detail {

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * loops;
}

double TweenCore::FiniteDuration() const { return static_cast<double>(duration) * (loops < 0 ? 1 : loops); }

void TweenCore::BeginOnce() {
    if (begun) return;
    // Set before the calls below, so a callback that moves this tween cannot begin it a second
    // time.
    begun = true;
    Guarded("tween start", [&] { OnBegin(); });
    if (onStart) Guarded("tween OnStart", [&] { onStart(); });
}

void TweenCore::Split(double pos, int64_t& cycle, double& progress) const {
    const int64_t last = loops < 0 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(loops) - 1;
    if (duration <= 0) {
        cycle = loops < 0 ? 0 : last;
        progress = 1;
        return;
    }
    if (pos < 0) pos = 0;
    const double d = duration;
    const double c = std::floor(pos / d);
    // With duration 2 and 3 loops, position 5 is cycle 2 at progress 0.5. Position 6 gives c = 3,
    // past the last index 2, and is held at the end of cycle 2.
    if (c > static_cast<double>(last)) {
        cycle = last;
        progress = 1;
        return;
    }
    cycle = static_cast<int64_t>(c);
    progress = (pos - c * d) / d;
}

void TweenCore::GoTo(double pos, bool /*fire*/) {
    BeginOnce();
    position = pos;
    int64_t cycle = 0;
    double progress = 0;
    Split(pos, cycle, progress);
    const double local = Forward(cycle) ? progress : 1 - progress;
    if (TargetsAlive()) Apply(EaseValue(ease, static_cast<float>(local)));
}

void TweenCore::GoToEnd() {
    BeginOnce();
    if (loops < 0) {
        // With endless loops, Split would read `duration` as the start of cycle 1; a count of 1
        // makes it the end of cycle 0.
        loops = 1;
        GoTo(duration, false);
        loops = -1;
        return;
    }
    GoTo(FullDuration(), false);
}

void TweenCore::Finish(bool complete) {
    if (killed) return;
    if (complete) {
        GoToEnd();
        completed = true;
    }
    // Marked before the callbacks, so a Kill from inside one returns at the top and neither
    // callback runs twice.
    MarkKilled();
    if (complete && onComplete) Guarded("tween OnComplete", [&] { onComplete(); });
    if (onKill) Guarded("tween OnKill", [&] { onKill(); });
}

}  // namespace engine::detail
