#pragma once
// The state behind a Sequence: nested tweens and callbacks placed on one timeline. The sequence drives each
// nested tween to its position on the timeline, in timeline order going forward and in reverse order going
// backward, so that the last tween to touch a value wins. Threading: main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    /// One item on the timeline: a nested tween or a callback.
    struct Entry {
        double start = 0;                      ///< seconds on the sequence's timeline
        std::shared_ptr<TweenCore> tween;      ///< null for a callback
        std::function<void()> callback;
    };

    /// Places `tween` at `at` seconds; its delay shifts it further. Returns false (logged) when it cannot be
    /// nested: already nested, killed, or the sequence already began.
    bool Insert(double at, std::shared_ptr<TweenCore> tween);
    /// Places a callback at `at` seconds.
    void InsertCallback(double at, std::function<void()> fn);
    /// Extends the timeline to at least `length` seconds.
    void Extend(double length);

    double Length() const { return duration; }
    double LastStart() const { return lastStart; }

    void GoTo(double pos, bool fire) override;
    bool TargetsAlive() const override;
    void MarkKilled() override;

private:
    /// Moves the playhead within one cycle to `to` (seconds on the timeline; -1 is before the start).
    void Seek(double to, bool fire);
    /// Puts every nested tween back to its start value and the playhead before the start.
    void Rewind();

    std::vector<Entry> entries;
    double lastStart = 0;
    double head = -1;      // playhead, seconds on the timeline; -1 before the start
    int64_t cycle = 0;
};

}  // namespace engine::detail
