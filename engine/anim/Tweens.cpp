/*
 * Builds tweens, puts them on the shared AnimDriver list and hands back Tween handles. A factory
 * creates the core object, Add registers it, and the factory then fills in the end values. The
 * start value is read from the target later, in OnBegin, and Apply writes the value for each
 * progress it is given. Kill, KillAll and the counters work on the same driver list.
 */
#include "engine/anim/Tweens.h"

#include <algorithm>
#include <memory>

#include "engine/anim/AnimDriver.h"
#include "engine/anim/CatmullRomPath.h"
#include "engine/anim/SequenceCore.h"
#include "engine/anim/TweenCore.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

/// What a transform tween writes.
enum class Channel {
    Position, LocalPosition, LocalScale, Rotation, LocalRotation, LookAt,
    PunchPosition, PunchScale, PunchRotation, Path, LocalPath,
};

// One class serves every channel, and the channel decides which fields matter. Rotation channels
// use the quaternions, path channels use the waypoints, and the rest use the vectors.
class TransformTween final : public detail::TweenCore {
public:
    Channel channel = Channel::Position;
    // The meaning of `to` depends on the channel: the end value for moves and scales, the world
    // point for LookAt, and the offset at full swing for punches.
    Vector3 from, to;
    Quaternion fromRotation, toRotation;
    int vibrato = 10;
    float elasticity = 1;
    int resolution = 10;
    std::vector<Vector3> waypoints;
    CatmullRomPath path;

protected:
    // The start state is captured here and not at creation, so a tween that begins late starts
    // from wherever the target is by then.
    void OnBegin() override {
        Transform* t = target.Get();
        if (!t) return;
        switch (channel) {
            case Channel::Position: from = t->Position(); break;
            case Channel::LocalPosition:
            case Channel::PunchPosition: from = t->LocalPosition(); break;
            case Channel::LocalScale:
            case Channel::PunchScale: from = t->LocalScale(); break;
            case Channel::Rotation: fromRotation = t->Rotation(); break;
            case Channel::LocalRotation:
            case Channel::PunchRotation: fromRotation = t->LocalRotation(); break;
            // The facing is worked out once from the position at this moment. If the target moves
            // during the tween, the end rotation does not follow.
            case Channel::LookAt:
                fromRotation = t->Rotation();
                toRotation = Quaternion::LookRotation(to - t->Position());
                break;
            case Channel::Path:
            case Channel::LocalPath: {
                const Vector3 start = channel == Channel::Path ? t->Position() : t->LocalPosition();
                std::vector<Vector3> points{start};
                // Drops waypoints within 1e-5 units of the start (1e-10 squared), but only until
                // one point has been accepted. From start A, the waypoints A, B, A give the points
                // A, B, A, so a path can still return to its start.
                for (const Vector3& w : waypoints)
                    if (points.size() > 1 || (w - start).SqrMagnitude() > 1e-10f) points.push_back(w);
                path = CatmullRomPath(std::move(points), resolution);
                break;
            }
        }
    }

    // The unclamped blends let a progress outside 0 to 1 pass the ends: from 0 to 10, a progress
    // of 1.1 writes 11.
    void Apply(float e) override {
        Transform* t = target.Get();
        if (!t) return;
        switch (channel) {
            case Channel::Position: t->SetPosition(Vector3::LerpUnclamped(from, to, e)); break;
            case Channel::LocalPosition: t->SetLocalPosition(Vector3::LerpUnclamped(from, to, e)); break;
            case Channel::LocalScale: t->SetLocalScale(Vector3::LerpUnclamped(from, to, e)); break;
            case Channel::Rotation:
            case Channel::LookAt: t->SetRotation(Quaternion::SlerpUnclamped(fromRotation, toRotation, e)); break;
            case Channel::LocalRotation: t->SetLocalRotation(Quaternion::SlerpUnclamped(fromRotation, toRotation, e)); break;
            case Channel::PunchPosition: t->SetLocalPosition(from + to * Punch(e)); break;
            case Channel::PunchScale: t->SetLocalScale(from + to * Punch(e)); break;
            // When the factor is 0 the Euler part is no rotation, which leaves exactly the start
            // rotation.
            case Channel::PunchRotation: t->SetLocalRotation(fromRotation * Quaternion::Euler(to * Punch(e))); break;
            case Channel::Path: t->SetPosition(path.Evaluate(e)); break;
            case Channel::LocalPath: t->SetLocalPosition(path.Evaluate(e)); break;
        }
    }

private:
    /// Offset factor of a punch: half swings that die out linearly, ending at 0.
    float Punch(float e) const {
        // Each half swing takes 1 / vibrato of the progress. With vibrato 10 and elasticity 0.5,
        // progress 0.05 gives 0.95 * 1 = 0.95, and progress 0.15 gives 0.85 * -0.5 = -0.425.
        float s = std::sin(e * static_cast<float>(vibrato) * kPi);
        if (s < 0) s *= elasticity;
        // The factor (1 - e) makes the result exactly 0 at the end, even where the float sine is
        // slightly off zero.
        return (1 - e) * s;
    }
};

// Blends any type that has +, - and multiplication by a float. Both callables may be empty:
// without `get` the tween starts from the default value of V, and without `set` nothing is
// written.
template <class V>
class ValueTween final : public detail::TweenCore {
public:
    std::function<V()> get;
    std::function<void(V)> set;
    V from{}, to{};

protected:
    void OnBegin() override {
        if (get) from = get();
    }
    void Apply(float e) override {
        if (set) set(from + (to - from) * e);
    }
};

// The driver list and the returned pointer share ownership, so a tween runs on even if the caller
// drops its handle.
template <class T>
std::shared_ptr<T> Add(std::shared_ptr<T> t, float duration) {
    // Negative durations become 0. With 0.0f as the first argument a NaN does too, because the
    // comparison fails.
    t->duration = std::max(0.0f, duration);
    detail::AnimDriver::Get().tweens.push_back(t);
    return t;
}

std::shared_ptr<TransformTween> MakeTransform(Transform& target, Channel channel, float duration) {
    auto t = std::make_shared<TransformTween>();
    t->target = Ref<Transform>(&target);
    // Targets needs both the Ref and hasTarget to match a tween to its transform.
    t->hasTarget = true;
    t->channel = channel;
    return Add(std::move(t), duration);
}

// At least one half swing is kept, since with 0 the sine would stay at 0 and nothing would move.
// Elasticity 0 removes the swings against `punch`. Linear easing spaces the swings evenly in time.
Tween Punch(Transform& target, Channel channel, const Vector3& punch, float duration, int vibrato, float elasticity) {
    auto t = MakeTransform(target, channel, duration);
    t->to = punch;
    t->vibrato = std::max(1, vibrato);
    t->elasticity = Mathf::Clamp01(elasticity);
    t->ease = Ease::Linear;
    return Tween(t);
}

Tween MakePath(Transform& target, Channel channel, std::vector<Vector3> waypoints, float duration, int resolution) {
    auto t = MakeTransform(target, channel, duration);
    t->waypoints = std::move(waypoints);
    t->resolution = std::max(1, resolution);
    return Tween(t);
}

// Setting `to` after registration is fine because Add only stores the tween, and `to` is first
// read in OnBegin or Apply.
Tween MakeVector(Transform& target, Channel channel, const Vector3& to, float duration) {
    auto t = MakeTransform(target, channel, duration);
    t->to = to;
    return Tween(t);
}

Tween MakeRotation(Transform& target, Channel channel, const Quaternion& to, float duration) {
    auto t = MakeTransform(target, channel, duration);
    t->toRotation = to;
    return Tween(t);
}

// Matches by handle. Tweens with a parent are left out, so Kill and CountFor do not reach those
// inside a sequence.
bool Targets(const detail::TweenCore& t, const Transform& target) {
    return !t.killed && !t.parent && t.hasTarget && t.target.Id() == target.Handle();
}

}  // namespace

Tween Tweens::Move(Transform& target, const Vector3& to, float duration) {
    return MakeVector(target, Channel::Position, to, duration);
}
Tween Tweens::MoveLocal(Transform& target, const Vector3& to, float duration) {
    return MakeVector(target, Channel::LocalPosition, to, duration);
}
Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
    return MakeVector(target, Channel::LocalScale, to, duration);
}
Tween Tweens::Scale(Transform& target, float to, float duration) {
    return MakeVector(target, Channel::LocalScale, Vector3(to, to, to), duration);
}
Tween Tweens::Rotate(Transform& target, const Quaternion& to, float duration) {
    return MakeRotation(target, Channel::Rotation, to, duration);
}
// The angles become a quaternion at once, so whole turns are lost: (0, 360, 0) is the same end as
// (0, 0, 0).
Tween Tweens::Rotate(Transform& target, const Vector3& to, float duration) {
    return MakeRotation(target, Channel::Rotation, Quaternion::Euler(to), duration);
}
Tween Tweens::RotateLocal(Transform& target, const Quaternion& to, float duration) {
    return MakeRotation(target, Channel::LocalRotation, to, duration);
}
// `point` travels in `to` and becomes a rotation in OnBegin.
Tween Tweens::LookAt(Transform& target, const Vector3& point, float duration) {
    return MakeVector(target, Channel::LookAt, point, duration);
}

Tween Tweens::PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, Channel::PunchPosition, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, Channel::PunchScale, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(target, Channel::PunchRotation, punch, duration, vibrato, elasticity);
}

Tween Tweens::Path(Transform& target, std::vector<Vector3> waypoints, float duration, int resolution) {
    return MakePath(target, Channel::Path, std::move(waypoints), duration, resolution);
}
Tween Tweens::LocalPath(Transform& target, std::vector<Vector3> waypoints, float duration, int resolution) {
    return MakePath(target, Channel::LocalPath, std::move(waypoints), duration, resolution);
}

// The tween keeps both callables, so whatever they capture by reference must outlive it.
Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    auto t = std::make_shared<ValueTween<float>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->to = to;
    return Tween(Add(std::move(t), duration));
}

Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& to, float duration) {
    auto t = std::make_shared<ValueTween<Vector3>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->to = to;
    return Tween(Add(std::move(t), duration));
}

// A bare core has no value to write, so only its timing counts.
Tween Tweens::Delay(float duration) { return Tween(Add(std::make_shared<detail::TweenCore>(), duration)); }

Sequence Tweens::NewSequence() { return Sequence(Add(std::make_shared<detail::SequenceCore>(), 0)); }

// Matches are collected before they are finished, so nothing that Finish sets off can disturb the
// loop over the list. The copied pointers also keep each tween alive until its turn.
int Tweens::Kill(const Transform& target, bool complete) {
    auto& list = detail::AnimDriver::Get().tweens;
    std::vector<std::shared_ptr<detail::TweenCore>> hits;
    for (auto& t : list)
        if (Targets(*t, target)) hits.push_back(t);
    for (auto& t : hits) t->Finish(complete);
    return static_cast<int>(hits.size());
}

void Tweens::KillAll() {
    auto& driver = detail::AnimDriver::Get();
    for (auto& t : driver.tweens) t->MarkKilled();
    // While the driver is stepping, the list must stay whole, so the tweens are only marked. The
    // counters already skip marked ones.
    if (!driver.stepping) driver.tweens.clear();
}

int Tweens::CountFor(const Transform& target) {
    int n = 0;
    for (auto& t : detail::AnimDriver::Get().tweens) n += Targets(*t, target) && t->TargetsAlive();
    return n;
}

// Tweens with a parent are skipped, so a top-level sequence counts as 1 however many tweens it
// holds.
int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : detail::AnimDriver::Get().tweens) n += !t->killed && !t->parent;
    return n;
}

}  // namespace engine
