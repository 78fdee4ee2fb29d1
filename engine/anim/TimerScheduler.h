#pragma once
// The clock behind Observable::Timer and Observable::Interval: one entry per subscription, stepped by the
// animation frame hook. Not for game code. Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

struct Subscription;

class TimerScheduler {
public:
    /// One running timer.
    struct Entry {
        double due = 0;                       ///< seconds on its clock of the next emission
        double period = -1;                   ///< seconds between emissions; < 0 emits once
        bool unscaled = false;                ///< real time instead of game time
        int64_t count = 0;                    ///< emissions so far
        std::function<void(int64_t)> next;
        std::function<void()> completed;
        std::shared_ptr<Subscription> subscription;
    };

    static TimerScheduler& Get();

    /// Starts a timer due `delay` seconds from now.
    void Add(Entry entry, double delay);
    /// Emits every due value; drops finished and disposed timers.
    void Step();
    /// Drops every timer without calls (scene resets, tests).
    void Clear();
    int Count() const;

private:
    std::vector<Entry> entries;
    std::vector<Entry> added;   // timers started during a step join after it
    bool stepping = false;
};

}  // namespace engine::detail
