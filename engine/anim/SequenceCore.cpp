#include "engine/anim/SequenceCore.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::detail {

namespace {
constexpr int kMaxCyclesPerStep = 64;  // cycles walked one by one in a single step; beyond that they are skipped
constexpr double kSlack = Time::kTimeEpsilon;  // the clock adds float deltas: a time within this counts as reached

/// True when the playhead moving from `from` to `to` passes `t`. The window is shifted by the slack, so a time
/// landing on a step boundary is passed in exactly one step.
bool Passes(double from, double to, double t) {
    return to > from ? (from + kSlack < t && t <= to + kSlack) : (to - kSlack <= t && t < from - kSlack);
}
}

bool SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
    if (!tween || tween->killed || tween->parent || tween.get() == this) {
        Log::Warning("Sequence: a tween that is killed or already nested cannot be added");
        return false;
    }
    if (begun) {
        Log::Warning("Sequence: tweens cannot be added once the sequence has begun");
        return false;
    }
    if (tween->loops < 0) {
        Log::Warning("Sequence: an endless nested tween plays one cycle");
        tween->loops = 1;
    }
    tween->parent = this;
    Entry e;
    e.start = at + tween->delay;
    lastStart = at;
    const double end = e.start + tween->FiniteDuration();
    e.tween = std::move(tween);
    entries.push_back(std::move(e));
    Extend(end);
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (begun) {
        Log::Warning("Sequence: callbacks cannot be added once the sequence has begun");
        return;
    }
    Entry e;
    e.start = at;
    e.callback = std::move(fn);
    entries.push_back(std::move(e));
    Extend(at);
}

void SequenceCore::Extend(double length) {
    if (length > duration) duration = static_cast<float>(length);
}

bool SequenceCore::TargetsAlive() const {
    if (hasTarget && !target) return false;
    for (const Entry& e : entries)
        if (e.tween && !e.tween->TargetsAlive()) return false;
    return true;
}

void SequenceCore::MarkKilled() {
    killed = true;
    for (Entry& e : entries)
        if (e.tween) e.tween->MarkKilled();
}

void SequenceCore::Rewind() {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->tween && it->tween->begun) it->tween->GoTo(0, false);
    head = -1;
}

void SequenceCore::Seek(double to, bool fire) {
    const double from = head;
    head = to;
    if (to == from) return;
    const bool forward = to > from;
    auto visit = [&](Entry& e) {
        if (!e.tween) {
            if (fire && Passes(from, to, e.start) && e.callback) Guarded("sequence callback", [&] { e.callback(); });
            return;
        }
        TweenCore& t = *e.tween;
        const double full = t.FiniteDuration();
        const double local = to - e.start;
        if (local < 0) {
            if (t.begun && from > e.start) t.GoTo(0, fire);  // went back before it began
            return;
        }
        const double clamped = std::min(local, full);
        const double previous = std::clamp(from - e.start, -1.0, full);
        if (t.begun && clamped == previous) return;
        t.GoTo(clamped, fire);
        const double end = e.start + full;
        if (fire && forward && Passes(from, to, end) && t.onComplete)
            Guarded("tween OnComplete", [&] { t.onComplete(); });
    };
    if (forward)
        for (Entry& e : entries) visit(e);
    else
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) visit(*it);
}

void SequenceCore::GoTo(double pos, bool fire) {
    BeginOnce();
    position = pos;
    int64_t target = 0;
    double progress = 0;
    Split(pos, target, progress);
    if (target < cycle) {  // moved back across cycles (only a complete or a restart does this): start over
        Rewind();
        cycle = 0;
    }
    for (int walked = 0; cycle < target; ++walked) {
        if (walked >= kMaxCyclesPerStep) {
            cycle = target;
            break;
        }
        Seek(Forward(cycle) ? Length() : 0, fire);
        ++cycle;
        if (loopType == LoopType::Restart) Rewind();
    }
    const double local = Forward(cycle) ? progress : 1 - progress;
    Seek(EaseValue(ease, static_cast<float>(local)) * Length(), fire);
}

}  // namespace engine::detail
