/*
 * Steps the listed tweens once per frame, then the timers. Get creates the driver on first use and
 * hooks it into the engine, whose frame loop calls Input. StepTweens walks the list by index and
 * compacts it only after the walk, so indices stay valid while callbacks run.
 */
#include "engine/anim/AnimDriver.h"

#include <algorithm>

#include "engine/anim/TimerScheduler.h"
#include "engine/anim/TweenCore.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine::detail {

AnimDriver& AnimDriver::Get() {
    static AnimDriver* driver = [] {
        auto* d = new AnimDriver();
        Engine::AddHook(d);
        return d;
    }();
    return *driver;
}

void AnimDriver::Input() {
    StepTweens();
    TimerScheduler::Get().Step();
}

void AnimDriver::StepTweens() {
    const double scaled = Time::DeltaTime();
    const double unscaledDelta = Time::UnscaledDeltaTime();
    stepping = true;
    const size_t n = tweens.size();  // tweens made during the step begin on the next one
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> t = tweens[i];  // callbacks may add tweens and move the list
        if (t->killed || t->parent) continue;
        if (!t->TargetsAlive() || (t->hasLink && !t->link)) {
            t->MarkKilled();
            continue;
        }
        if (t->paused) continue;
        double dt = t->unscaled ? unscaledDelta : scaled;
        if (!t->begun) {
            t->delayElapsed += dt;
            if (t->delayElapsed < t->delay - Time::kTimeEpsilon) continue;
            // Time past the delay is carried into the tween: with a delay of 0.5 and 0.52 elapsed,
            // it starts at 0.02.
            dt = std::max(0.0, t->delayElapsed - t->delay);
            t->GoTo(dt, true);
        } else {
            t->GoTo(t->position + dt, true);
        }
        if (t->killed) continue;
        if (t->onUpdate) Guarded("tween OnUpdate", [&] { t->onUpdate(); });
        // A negative loop count means endless, so such a tween is not finished here.
        if (t->loops >= 0 && t->position >= t->FullDuration() - Time::kTimeEpsilon) t->Finish(true);
    }
    stepping = false;
    std::erase_if(tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->parent; });
}

}  // namespace engine::detail
