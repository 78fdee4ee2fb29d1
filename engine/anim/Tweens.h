#pragma once
// Making and managing tweens. Transform tweens hold a Ref to their target and stop silently once it is deleted;
// value tweens (To) can be tied to an object with Tween::SetLink. Every tween is driven by one frame hook (see
// Tween.h for timing); none of this needs a component.
//
//   Tweens::Scale(t, 1.2f, 0.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(t, 1.1f, 0.3f)).Append(Tweens::Scale(t, 1.0f, 0.1f));
//
// Threading: main thread only.

#include <functional>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

class Tweens {
public:
    /// World position to `to`.
    static Tween Move(Transform& target, const Vector3& to, float duration);
    /// Local position to `to`.
    static Tween MoveLocal(Transform& target, const Vector3& to, float duration);
    /// Local scale to `to`.
    static Tween Scale(Transform& target, const Vector3& to, float duration);
    /// Local scale to a uniform `to`.
    static Tween Scale(Transform& target, float to, float duration);
    /// World rotation to `to`, the shortest way.
    static Tween Rotate(Transform& target, const Quaternion& to, float duration);
    /// World rotation to the Euler angles `to` (degrees), the shortest way.
    static Tween Rotate(Transform& target, const Vector3& to, float duration);
    /// Local rotation to `to`, the shortest way.
    static Tween RotateLocal(Transform& target, const Quaternion& to, float duration);
    /// Turns the forward axis toward `point` (taken when the tween begins), the shortest way.
    static Tween LookAt(Transform& target, const Vector3& point, float duration);

    /// Shakes the local position by `punch` and back: `vibrato` half swings that die out; `elasticity` in
    /// [0, 1] scales the swings opposite to `punch`. Ends where it began.
    static Tween PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    /// The same for the local scale.
    static Tween PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    /// The same for the local rotation (`punch` in Euler degrees).
    static Tween PunchRotation(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);

    /// World position along a Catmull-Rom path from the current position through `waypoints`, at constant
    /// speed (`resolution` pieces per segment measure it). A first waypoint equal to the start is skipped.
    static Tween Path(Transform& target, std::vector<Vector3> waypoints, float duration, int resolution = 10);
    /// The same for the local position.
    static Tween LocalPath(Transform& target, std::vector<Vector3> waypoints, float duration, int resolution = 10);

    /// A float from `get()` (read when the tween begins) to `to`, written with `set`.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    /// A vector from `get()` to `to`, written with `set`.
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to,
                    float duration);
    /// Waits `duration` then completes (a timer with OnComplete).
    static Tween Delay(float duration);

    /// An empty sequence.
    static Sequence NewSequence();

    /// Kills every running tween whose target is `target`; with `complete` they jump to their end first.
    /// Returns how many.
    static int Kill(const Transform& target, bool complete = false);
    /// Kills every tween (no callbacks). For scene resets and tests.
    static void KillAll();
    /// Running tweens that target `target`.
    static int CountFor(const Transform& target);
    /// Running top-level tweens and sequences.
    static int ActiveCount();
};

}  // namespace engine
