/*
 * Keeps a list of timers and, on each step, emits the values whose due time has passed on the
 * timer's own clock, game or real. A flag marks a running step, so callbacks may add or clear
 * timers without moving the entries the loop is reading. Entries whose subscription has ended
 * leave the list only after the loop.
 */
#include "engine/anim/TimerScheduler.h"

#include <algorithm>

#include "engine/anim/AnimDriver.h"
#include "engine/anim/Subscription.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine::detail {

namespace {
constexpr int kMaxEmissionsPerStep = 16;  // a period far shorter than the frame catches up this many at most

double Now(bool unscaled) { return unscaled ? Time::RealTime() : Time::GameTime(); }
}  // namespace

TimerScheduler& TimerScheduler::Get() {
    static TimerScheduler scheduler;
    AnimDriver::Get();  // timers are stepped by the animation hook
    return scheduler;
}

void TimerScheduler::Add(Entry entry, double delay) {
    entry.due = Now(entry.unscaled) + delay;
    (stepping ? added : entries).push_back(std::move(entry));
}

void TimerScheduler::Step() {
    stepping = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        for (int k = 0; k < kMaxEmissionsPerStep; ++k) {
            if (!e.subscription->Alive()) break;
            if (Now(e.unscaled) < e.due - Time::kTimeEpsilon) break;
            const int64_t value = e.count++;
            if (e.next) Guarded("timer", [&] { e.next(value); });
            if (e.period < 0) {
                // Checked again because `next` may have disposed the subscription, and then no
                // completion is delivered.
                if (e.subscription->Alive() && e.completed) Guarded("timer completed", [&] { e.completed(); });
                e.subscription->Dispose();
                break;
            }
            // Counts from the due time and not from now, so late frames cause no drift: with
            // period 0.1, due 1.0 and a step at 1.25, three values go out and the next is due at
            // 1.3.
            e.due += e.period;
            if (e.period <= 0) break;  // a zero period emits once per frame
        }
    }
    // Runs before the added timers join, so a timer started by a callback first emits in a later
    // step, even with zero delay.
    std::erase_if(entries, [](Entry& e) { return !e.subscription->Alive(); });
    for (auto& e : added) entries.push_back(std::move(e));
    added.clear();
    stepping = false;
}

void TimerScheduler::Clear() {
    // Sets the flag directly because Dispose would run onDispose.
    for (auto& e : entries) e.subscription->disposed = true;
    for (auto& e : added) e.subscription->disposed = true;
    // During a step the loop still holds a reference into `entries`; the flagged ones are erased
    // when it ends.
    if (!stepping) entries.clear();
    added.clear();
}

int TimerScheduler::Count() const {
    int n = 0;
    for (const auto& e : entries) n += !e.subscription->disposed;
    return n + static_cast<int>(added.size());
}

}  // namespace engine::detail
