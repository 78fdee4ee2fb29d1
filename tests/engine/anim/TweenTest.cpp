// Tweens: values at sampled times for eases and loop modes, delays, callbacks, kills, sequences, paths, punches,
// game time, and targets that disappear.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/CatmullRomPath.h"
#include "engine/anim/Tweens.h"
#include "tests/engine/anim/CaseName.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// One second of tween time is 20 frames. The times used in these tests are multiples of this step,
// so each one falls on a frame.
constexpr float kDt = 0.05f;

// Rounds instead of truncating: a float quotient such as 0.3 / 0.05 may land just below 6, and a
// cut would run one frame too few.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

// Gives each test a fresh box at the origin to animate, and keeps count of the frames RunTo has
// played.
class TweenTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = SceneObject::Create("Box");
    }
    // Tweens live in a static registry and their callbacks capture test locals, so endless or
    // unfinished ones are killed before the engine goes down.
    void TearDown() override {
        Tweens::KillAll();
        EngineTest::TearDown();
    }
    /// Runs frames until `seconds` of game time passed since the tween was made.
    void RunTo(float seconds) {
        // The target is counted from the start, not from the last call: RunTo(0.25) plays 5 frames
        // and a following RunTo(0.45) plays 4 more. Frames run directly through Engine are not
        // counted in `played`, so a test should not mix the two.
        const int target = FramesFor(seconds);
        for (; played < target; ++played) Engine::Frame(kDt);
    }
    float X() const { return object->transform.LocalPosition().x; }

    SceneObject* object = nullptr;
    int played = 0;
};

// A local move of x from 0 to 10 over 1 s. Expected values by hand from the ease formulas:
// InQuad u^2, OutQuad 1-(1-u)^2, InOutQuad 2u^2 below 1/2 and 1-2(1-u)^2 above, InCubic u^3.
struct Sample {
    // Names the test through CaseName and is printed on failure.
    const char* what;
    Ease ease;
    // Number of cycles of 1 s each; -1 repeats without end.
    int loops;
    // Restart jumps back to x = 0 for each cycle, while Yoyo plays each second cycle backward.
    LoopType type;
    float time;      // seconds since the tween was made
    float expected;  // x
};

class TweenSampleTest : public TweenTest, public ::testing::WithParamInterface<Sample> {};

// At 1.3 s the tween is 0.3 into its second cycle: linear Restart gives 3, and Yoyo, coming back
// from 10, gives 7. Once the last cycle is over the value holds, at 10 or, for an even number of
// Yoyo cycles, at 0.
TEST_P(TweenSampleTest, ValueAtTime) {
    const Sample& s = GetParam();
    Tweens::MoveLocal(object->transform, {10, 0, 0}, 1.0f).SetEase(s.ease).SetLoops(s.loops, s.type);
    RunTo(s.time);
    // The tolerance absorbs the rounding that builds up when many float frame steps are summed.
    EXPECT_NEAR(X(), s.expected, 2e-3f) << s.what;
}

// Looping rows avoid whole seconds, where a rounding error could put the sample on either side of
// the jump or turn. Names must stay distinct after CaseName, which turns spaces, commas and
// hyphens alike into '_', so two rows may not differ by punctuation alone.
INSTANTIATE_TEST_SUITE_P(EasesAndLoops, TweenSampleTest,
    ::testing::Values(
        Sample{"linear", Ease::Linear, 1, LoopType::Restart, 0.3f, 3.0f},
        Sample{"linear at the end", Ease::Linear, 1, LoopType::Restart, 1.0f, 10.0f},
        Sample{"linear after the end", Ease::Linear, 1, LoopType::Restart, 1.5f, 10.0f},
        Sample{"in quad", Ease::InQuad, 1, LoopType::Restart, 0.3f, 0.9f},
        Sample{"out quad", Ease::OutQuad, 1, LoopType::Restart, 0.3f, 5.1f},
        Sample{"in-out quad, first half", Ease::InOutQuad, 1, LoopType::Restart, 0.25f, 1.25f},
        Sample{"in-out quad, middle", Ease::InOutQuad, 1, LoopType::Restart, 0.5f, 5.0f},
        Sample{"in-out quad, second half", Ease::InOutQuad, 1, LoopType::Restart, 0.75f, 8.75f},
        Sample{"in cubic", Ease::InCubic, 1, LoopType::Restart, 0.5f, 1.25f},
        Sample{"restart, second cycle", Ease::Linear, 3, LoopType::Restart, 1.3f, 3.0f},
        Sample{"restart, third cycle", Ease::Linear, 3, LoopType::Restart, 2.5f, 5.0f},
        Sample{"restart, done", Ease::Linear, 3, LoopType::Restart, 3.2f, 10.0f},
        Sample{"yoyo, coming back", Ease::Linear, 2, LoopType::Yoyo, 1.3f, 7.0f},
        Sample{"yoyo of two ends at the start", Ease::Linear, 2, LoopType::Yoyo, 2.5f, 0.0f},
        Sample{"yoyo of three, forward again", Ease::Linear, 3, LoopType::Yoyo, 2.5f, 5.0f},
        Sample{"yoyo of three ends at the end", Ease::Linear, 3, LoopType::Yoyo, 3.5f, 10.0f},
        Sample{"endless yoyo in-out quad, back", Ease::InOutQuad, -1, LoopType::Yoyo, 1.25f, 8.75f},
        Sample{"endless yoyo in-out quad, forward", Ease::InOutQuad, -1, LoopType::Yoyo, 2.25f, 1.25f},
        Sample{"endless restart out quad", Ease::OutQuad, -1, LoopType::Restart, 5.3f, 5.1f}),
    [](const auto& p) { return vs::test::CaseName(p.param.what); });

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the eases being declared without gaps from Linear
    // to InOutBounce. An ease added after InOutBounce would need this bound moved.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
        // Symmetric in-out curves pass the middle at one half.
    }
    // The in-out eases are listed by hand because the others need not pass through one half:
    // InQuad, for one, gives 0.25 there. A new in-out ease has to be added here too.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-5f) << static_cast<int>(e);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);    // backs up before going
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);   // overshoots before settling
}

// The start value is read when the delay ends. At 1.0 s the tween is half way from 4 to 10, so x
// is 7; a start taken at creation would give 5.
TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueThen) {
    int starts = 0;
    Tweens::MoveLocal(object->transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    RunTo(0.25f);
    object->transform.SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    RunTo(0.45f);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    RunTo(1.0f);  // half way
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(X(), 7.0f, 1e-3f);
}

// 0.2 s is four frames, so the tween is still active after three. The handle stays usable after
// the end, and the five extra frames show that neither callback comes twice.
TEST_F(TweenTest, CompletionCallsOnCompleteThenOnKillOnce) {
    std::vector<std::string> calls;
    Tween t = Tweens::Scale(object->transform, 2.0f, 0.2f)
                  .OnComplete([&] { calls.push_back("complete"); })
                  .OnKill([&] { calls.push_back("kill"); });
    Engine::Frames(3, kDt);
    EXPECT_TRUE(t.IsActive());
    Engine::Frames(1, kDt);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    Engine::Frames(5, kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_NEAR(object->transform.LocalScale().y, 2.0f, 1e-6f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
    struct Case {
        // Passed to Tweens::Kill: whether the tween jumps to its end value before it goes.
        bool complete;
        float expected;   // x after killing half way
        int completes;
    };
    for (Case c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        // The second case would otherwise start from wherever the first one left the box.
        object->transform.SetLocalPosition({0, 0, 0});
        int completes = 0, kills = 0;
        Tweens::MoveLocal(object->transform, {10, 0, 0}, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
        Engine::Frames(FramesFor(0.5f), kDt);
        // Returns how many tweens on this target were ended.
        EXPECT_EQ(Tweens::Kill(object->transform, c.complete), 1);
        // Ten more frames would carry a surviving tween from 5 to 10, so x staying at 5 shows that
        // the plain kill really stopped it.
        Engine::Frames(10, kDt);
        EXPECT_NEAR(X(), c.expected, 1e-3f) << c.complete;
        EXPECT_EQ(completes, c.completes);
        // OnKill comes once either way, while OnComplete depends on the `complete` argument.
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(Tweens::CountFor(object->transform), 0);
    }
}

// At 0.75 s the pulse is in its second half-second cycle, on its way back. An endless tween has no
// last cycle to finish on, so completing it uses the scale it was asked for, 1.25.
TEST_F(TweenTest, CompletingAnEndlessYoyoSnapsToItsEndValue) {
    Tweens::Scale(object->transform, 1.25f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Engine::Frames(FramesFor(0.75f), kDt);
    Tweens::Kill(object->transform, true);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.25f, 1e-5f);
}

TEST_F(TweenTest, AnEndlessScalePulseRunsOnGameTime) {
    // To 1.2 over 0.5 s, in-out quad, back and forth for ever; it stands still at time scale 0.
    Tweens::Scale(object->transform, 1.2f, 0.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    Engine::Frames(FramesFor(0.5f), kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.2f, 1e-4f);
    Time::SetTimeScale(0);
    // Seven frames would be 0.35 s of game time, enough to move the scale visibly if the pulse
    // ignored the time scale.
    Engine::Frames(7, kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.2f, 1e-4f);
    Time::SetTimeScale(1);
    // A quarter of a second is half of the way back. In-out quad gives one half there, so the
    // scale is 1.1, and another quarter brings it to 1.
    Engine::Frames(FramesFor(0.25f), kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.1f, 1e-4f);
    Engine::Frames(FramesFor(0.25f), kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(Tweens::CountFor(object->transform), 1);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    // Half of the 0.5 s passes in unscaled time, giving x = 5. On game time the box would still be
    // at 0.
    Tweens::MoveLocal(object->transform, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0);
    Engine::Frames(FramesFor(0.25f), kDt);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
}

// A vanished target ends its tween without OnComplete or OnKill, so these callbacks cannot be
// relied on for clean-up when the target is destroyed.
TEST_F(TweenTest, DeletingTheTargetStopsItSilently) {
    int calls = 0;
    Tweens::MoveLocal(object->transform, {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    SceneObject* other = SceneObject::Create("Other");
    Sequence s = Tweens::NewSequence();
    // The sequence's one tween loses its target after two frames, so the sequence ends as well and
    // its callback at 0.5 s is not reached.
    s.Append(Tweens::Scale(other->transform, 2.0f, 0.5f)).AppendCallback([&] { ++calls; });
    Engine::Frames(2, kDt);
    Destroy(object);
    Destroy(other);
    // 40 frames are 2 s, well past both durations, so a callback that was merely late would have
    // been counted.
    Engine::Frames(40, kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ValueTweenLinkedToAnObjectEndsWithIt) {
    // Both lambdas refer to this local, so it has to outlive the tween.
    float volume = 0;
    // A tween of a plain value has no transform whose end it could notice, so SetLink gives it an
    // object to end with. The getter supplies the start value, 0.
    Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetLink(*object);
    Engine::Frames(FramesFor(0.5f), kDt);
    EXPECT_NEAR(volume, 0.5f, 1e-4f);
    // `object` dangles from here on. Nothing below reads it, and neither does this fixture's
    // TearDown.
    DestroyImmediate(object);
    Engine::Frames(FramesFor(0.5f), kDt);
    EXPECT_NEAR(volume, 0.5f, 1e-4f);
}

// From 350 to 10 degrees the short way is 20 degrees through 0. Interpolating the plain numbers
// would turn 340 degrees the other way and stand at 180 half way.
TEST_F(TweenTest, RotationTakesTheShortWay) {
    object->transform.SetRotation(Quaternion::Euler(0, 350, 0));
    Tweens::Rotate(object->transform, Vector3{0, 10, 0}, 0.2f).SetEase(Ease::Linear);
    Engine::Frames(FramesFor(0.1f), kDt);
    const float yaw = object->transform.EulerAngles().y;
    // A yaw near zero may be read as 0.01 or as 359.99; taking the smaller distance to a full turn
    // accepts both.
    EXPECT_NEAR(std::min(yaw, 360 - yaw), 0.0f, 1e-2f);
    Engine::Frames(FramesFor(0.1f), kDt);
    EXPECT_NEAR(object->transform.EulerAngles().y, 10.0f, 1e-2f);
}

// The point differs from the box's position by (4, 0, 0), so the box must end up facing along +x.
TEST_F(TweenTest, LookAtTurnsTowardThePoint) {
    object->transform.SetPosition({1, 0, 1});
    Tweens::LookAt(object->transform, {5, 0, 1}, 0.5f);
    Engine::Frames(FramesFor(0.5f), kDt);
    EXPECT_NEAR(Vector3::Distance(object->transform.Forward(), Vector3::right), 0.0f, 1e-4f);
}

TEST_F(TweenTest, PathPassesItsWaypointsAtConstantSpeed) {
    // Symmetric about x = 1: the middle waypoint is half the length along.
    object->transform.SetLocalPosition({0, 0, 0});
    bool done = false;
    // The list begins with the box's own position, so it does not jump when the path starts. The
    // middle waypoint is due at 0.3 s, half of the time.
    Tweens::LocalPath(object->transform, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 0.6f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { done = true; });
    Engine::Frames(FramesFor(0.3f), kDt);
    EXPECT_NEAR(Vector3::Distance(object->transform.LocalPosition(), {1, 2, 0}), 0.0f, 1e-3f);
    Engine::Frames(FramesFor(0.3f), kDt);
    EXPECT_NEAR(Vector3::Distance(object->transform.LocalPosition(), {2, 0, 0}), 0.0f, 1e-4f);
    EXPECT_TRUE(done);
}

// Evaluate takes a share of the measured length: a quarter of 6 is x = 1.5, half way through the
// first piece.
TEST(CatmullRomPathTest, ThroughItsPointsAndMeasured) {
    CatmullRomPath straight({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}});
    EXPECT_NEAR(straight.Length(), 6.0f, 1e-4f);
    EXPECT_NEAR(straight.Evaluate(0.25f).x, 1.5f, 1e-3f);
    CatmullRomPath bent({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {6, 2, 0}}, 16);
    // Four points make three segments. Each must start and end exactly on its points, so that
    // neighbouring segments meet without a gap.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(bent.SegmentPoint(s, 0), bent.Points()[static_cast<size_t>(s)]);
        EXPECT_EQ(bent.SegmentPoint(s, 1), bent.Points()[static_cast<size_t>(s + 1)]);
    }
    // Each straight piece spans 2 in x and 2 in y, so it is sqrt(8), about 2.83, long; the three
    // together come to about 8.49.
    EXPECT_GT(bent.Length(), 3 * std::sqrt(8.0f));  // longer than the straight pieces between its points
    // With a single point there is no segment to evaluate, and the path stays at that point.
    EXPECT_EQ(CatmullRomPath({{1, 2, 3}}).Evaluate(0.7f), Vector3(1, 2, 3));
}

// Unlike a Scale tween, a punch ends where it began. At its peak the scale is 1 + 0.5 * 0.5 =
// 1.25, and at 0.5 s it is back at 1.
TEST_F(TweenTest, PunchSwingsAndReturns) {
    object->transform.SetLocalScale({1, 1, 1});
    Tweens::PunchScale(object->transform, {0.5f, 0.5f, 0.5f}, 0.5f, 1);
    Engine::Frames(FramesFor(0.25f), kDt);  // a single half swing peaks half way, damped to one half
    EXPECT_NEAR(object->transform.LocalScale().x, 1.25f, 1e-3f);
    Engine::Frames(FramesFor(0.25f), kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, SequencePlaysInOrderAndCallsBackOnTime) {
    // Scale to 1.1 over 0.3 s, then back to 1 over 0.1 s, with a callback between and a join alongside.
    std::vector<std::string> calls;
    const float start = 1;
    Sequence s = Tweens::NewSequence();
    // Append puts a step at the end of the timeline, while Join starts alongside the step appended
    // last. Scale and move share 0 to 0.3 s, the callback sits at 0.3 s, the way back ends at 0.4
    // s and the interval at 0.6 s; the joined move adds nothing to the duration.
    s.Append(Tweens::Scale(object->transform, 1.1f * start, 0.3f).SetEase(Ease::Linear))
        .Join(Tweens::MoveLocal(object->transform, {3, 0, 0}, 0.3f).SetEase(Ease::Linear))
        .AppendCallback([&] { calls.push_back("middle@" + std::to_string(Time::FrameCount())); })
        .Append(Tweens::Scale(object->transform, start, 0.1f).SetEase(Ease::Linear))
        .AppendInterval(0.2f)
        .OnComplete([&] { calls.push_back("done@" + std::to_string(Time::FrameCount())); });
    EXPECT_NEAR(s.Duration(), 0.6f, 1e-6f);
    Engine::Frames(FramesFor(0.15f), kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.05f, 1e-4f);
    EXPECT_NEAR(X(), 1.5f, 1e-3f);
    Engine::Frames(FramesFor(0.15f), kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.1f, 1e-4f);
    Engine::Frames(FramesFor(0.1f), kDt);
    EXPECT_NEAR(object->transform.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(s.IsActive());  // the interval is still running
    Engine::Frames(FramesFor(0.2f), kDt);
    EXPECT_FALSE(s.IsActive());
    // Frame 6 is 0.3 s and frame 12 is 0.6 s. The numbers hold because the frame count starts from
    // zero for each test and the sequence advances from the first frame on.
    EXPECT_EQ(calls, (std::vector<std::string>{"middle@6", "done@12"}));
}

TEST_F(TweenTest, LoopingSequenceRestartsOrPlaysBackward) {
    struct Case {
        LoopType type;
        float time;
        float expected;   // x
        int callbacks;    // the callback at 0.5 s of a 1 s sequence
    };
    // Restart at 2.75 s is three quarters into the third cycle: x is 7.5 and the callback came at
    // 0.5, 1.5 and 2.5 s. Yoyo at 1.25 s is on its way back at 7.5 and has not yet met the
    // callback again; by 1.75 s it has, as playing backward passes it at 1.5 s.
    for (Case c : {Case{LoopType::Restart, 1.25f, 2.5f, 1}, Case{LoopType::Restart, 2.75f, 7.5f, 3},
                   Case{LoopType::Yoyo, 1.25f, 7.5f, 1}, Case{LoopType::Yoyo, 1.75f, 2.5f, 2},
                   Case{LoopType::Yoyo, 3.0f, 10.0f, 3}}) {
        // Four of the five cases stop before the three cycles are over. A sequence left from one
        // case would go on writing x and would count into a local that no longer exists.
        Tweens::KillAll();
        object->transform.SetLocalPosition({0, 0, 0});
        int callbacks = 0;
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::MoveLocal(object->transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear))
            .InsertCallback(0.5f, [&] { ++callbacks; })
            .SetLoops(3, c.type);
        Engine::Frames(FramesFor(c.time), kDt);
        EXPECT_NEAR(X(), c.expected, 1e-3f) << static_cast<int>(c.type) << " " << c.time;
        EXPECT_EQ(callbacks, c.callbacks) << static_cast<int>(c.type) << " " << c.time;
    }
}

// Once appended, a tween is controlled by its sequence: its own Kill is refused with a log
// message, and killing the sequence ends it.
TEST_F(TweenTest, NestedTweensBelongToTheirSequence) {
    Tween inner = Tweens::MoveLocal(object->transform, {10, 0, 0}, 1.0f);
    Sequence s = Tweens::NewSequence();
    s.Append(inner);
    // Has to exist before Kill is called, or the message would not be captured.
    Log::Capture log;
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(log.Contains("Tween: Kill has no effect on a tween nested in a sequence"));
    Sequence other = Tweens::NewSequence();
    other.Append(inner);  // already nested: refused
    // Had the second sequence taken the tween, its duration would be 1 s.
    EXPECT_NEAR(other.Duration(), 0.0f, 1e-6f);
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, TweensMadeInCallbacksStartNextFrame) {
    int chain = 0;
    // The lambda refers to `again` itself to schedule the next delay, so the variable must live as
    // long as the chain. The counter ends the chain at the third call.
    std::function<void()> again = [&] {
        if (++chain < 3) Tweens::Delay(0.1f).OnComplete(again);
    };
    Tweens::Delay(0.1f).OnComplete(again);
    Engine::Frames(FramesFor(0.1f), kDt);
    EXPECT_EQ(chain, 1);
    // The two remaining delays need two frames each, and one frame is to spare. None of the time
    // of the frame that ran the callback is counted toward the new delay.
    Engine::Frames(FramesFor(0.2f) + 1, kDt);
    EXPECT_EQ(chain, 3);
}

}  // namespace
