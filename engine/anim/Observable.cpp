/*
 * Describes timers as cold streams: nothing is scheduled until someone subscribes, and each
 * subscription then adds its own entry to the shared TimerScheduler. The public factories differ
 * only in the delay and period they pass to MakeTimer.
 */
#include "engine/anim/Observable.h"

#include <algorithm>

#include "engine/anim/TimerScheduler.h"

namespace engine {

namespace {

Stream<int64_t> MakeTimer(float due, float period, bool unscaled) {
    return Stream<int64_t>([due, period, unscaled](Stream<int64_t>::OnNext next,
                                                   Stream<int64_t>::OnCompleted completed) -> Disposable {
        detail::TimerScheduler::Entry e;
        e.period = period;
        e.unscaled = unscaled;
        e.next = [next](int64_t v) { next(v); };
        e.completed = std::move(completed);
        e.subscription = std::make_shared<detail::Subscription>();
        // The handle shares the entry's subscription and must be made before the entry is moved
        // away.
        Disposable d(e.subscription);
        detail::TimerScheduler::Get().Add(std::move(e), std::max(0.0f, due));
        return d;
    });
}

}  // namespace

// The period of -1 marks a one-shot timer; the repeating forms clamp theirs to 0 or more, so they
// never pass a negative one.
Stream<int64_t> Observable::Timer(float due, bool unscaled) { return MakeTimer(due, -1, unscaled); }

Stream<int64_t> Observable::Timer(float due, float period, bool unscaled) {
    return MakeTimer(due, std::max(0.0f, period), unscaled);
}

Stream<int64_t> Observable::Interval(float period, bool unscaled) {
    return MakeTimer(std::max(0.0f, period), std::max(0.0f, period), unscaled);
}

int Observable::TimerCount() { return detail::TimerScheduler::Get().Count(); }

void Observable::StopAllTimers() { detail::TimerScheduler::Get().Clear(); }

}  // namespace engine
