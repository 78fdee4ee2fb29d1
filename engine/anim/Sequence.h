#pragma once
// Tweens and callbacks on one timeline, played as a single tween (ease Linear by default; loops, delay and
// callbacks as for any tween). Nested tweens are owned by the sequence: build it fully before the next frame.
// A sequence stops silently when the target of any nested tween is deleted.
// Threading: main thread only.

#include <functional>

#include "engine/anim/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    /// A handle to nothing (use Tweens::NewSequence()).
    Sequence() = default;
    using Tween::Tween;

    /// Adds `tween` after everything so far.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` at the start of the most recently appended or inserted tween.
    Sequence& Join(const Tween& tween);
    /// Adds `tween` at `at` seconds.
    Sequence& Insert(float at, const Tween& tween);
    /// Adds a pause of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds a callback at the end.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Adds a callback at `at` seconds.
    Sequence& InsertCallback(float at, std::function<void()> fn);
};

}  // namespace engine
