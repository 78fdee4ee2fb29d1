// The animator: transitions and latched triggers, exit times, clip events (once each, frozen at time scale 0),
// curves writing transforms, layer weights, and copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "tests/engine/anim/CaseName.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Builds small animator controllers in code, sets parameters on an Animator, runs frames of a
// fixed 0.1 s and reads back the state name, event counts or transforms. Within a frame the
// animator first looks for a transition and then advances the clip, so a state entered in a frame
// has already played 0.1 s when that frame ends. At most one transition is taken per frame in
// these tests, and many of the frame counts below rest on both rules.
constexpr float kDt = 0.1f;

/// Idle <-> Walk on "Run"; Idle -> Fast when "Speed" > 2; Idle -> Attack on the "Attack" trigger, back after one
/// play (0.5 s); any state -> Dead on "Die"; Dead leaves only on "Revive", so "Dance" stays latched there.
std::shared_ptr<AnimatorController> FighterController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Fighter";
    c->AddParameter("Run", AnimatorParameterType::Bool)
        .AddParameter("Speed", AnimatorParameterType::Float)
        .AddParameter("Attack", AnimatorParameterType::Trigger)
        .AddParameter("Die", AnimatorParameterType::Trigger)
        .AddParameter("Dance", AnimatorParameterType::Trigger)
        .AddParameter("Revive", AnimatorParameterType::Trigger);
    auto& base = c->AddLayer("Base");
    // The first state added is the one the layer starts in, so Idle has to come before the others.
    auto& idle = base.AddState("Idle", std::make_shared<AnimationClip>("idle", 1.0f, true));
    idle.AddTransition("Walk", {{"Run", ConditionMode::If}});
    // Going up needs more than 2 and coming back needs less than 1, so a speed of 1.5 keeps
    // whichever of the two states is current.
    idle.AddTransition("Fast", {{"Speed", ConditionMode::Greater, 2}});
    idle.AddTransition("Attack", {{"Attack", ConditionMode::If}});
    idle.AddTransition("Dancing", {{"Dance", ConditionMode::If}});
    base.AddState("Walk").AddTransition("Idle", {{"Run", ConditionMode::IfNot}});
    base.AddState("Fast").AddTransition("Idle", {{"Speed", ConditionMode::Less, 1}});
    // This transition has no condition; the exit time alone holds it back until the 0.5 s clip has
    // played through.
    base.AddState("Attack", std::make_shared<AnimationClip>("attack", 0.5f)).AddTransition("Idle").hasExitTime = true;
    base.AddState("Dancing").AddTransition("Idle").hasExitTime = true;
    base.AddState("Dead").AddTransition("Idle", {{"Revive", ConditionMode::If}});
    // Applies from whichever state is current, so the other states need no "Die" transition of
    // their own.
    base.AddAnyStateTransition("Dead", {{"Die", ConditionMode::If}});
    return c;
}

class AnimatorTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = SceneObject::Create("Fighter");
        animator = object->AddComponent<Animator>();
        // Every test in this fixture begins with a fresh controller; some replace it with their
        // own before the first frame.
        animator->controller = FighterController();
    }
    static void Frames(int n) { Engine::Frames(n, kDt); }

    SceneObject* object = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersMoveBetweenStates) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> act;
        const char* state;  // after one frame
    };
    // The rows run in order on one animator, each starting from the state and parameters the row
    // before left behind. "Bool cleared" expects Idle because the previous row had moved to Walk,
    // so rows cannot be reordered or removed freely.
    const Case cases[] = {
        {"starts in the default state", [](Animator&) {}, "Idle"},
        {"bool set", [](Animator& a) { a.SetBool("Run", true); }, "Walk"},
        {"bool cleared", [](Animator& a) { a.SetBool("Run", false); }, "Idle"},
        {"float at the threshold is not above it", [](Animator& a) { a.SetFloat("Speed", 2); }, "Idle"},
        {"float above", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
        {"float below the way back", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"any-state trigger", [](Animator& a) { a.SetTrigger("Die"); }, "Dead"},
        {"a bool with no way out of the state", [](Animator& a) { a.SetBool("Run", true); }, "Dead"},
        {"leaves on its own trigger", [](Animator& a) { a.SetBool("Run", false), a.SetTrigger("Revive"); }, "Idle"},
    };
    for (const Case& c : cases) {
        // The change is made between frames, and one frame is enough for the animator to act on
        // it.
        c.act(*animator);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), c.state) << c.what;
    }
}

TEST_F(AnimatorTest, TriggersStayLatchedUntilATransitionConsumesThem) {
    animator->SetBool("Run", true);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Walk");
    animator->SetTrigger("Attack");  // Walk has no transition on it
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));

    animator->SetBool("Run", false);
    Frames(1);  // Walk -> Idle
    // Walk to Idle used up this frame's transition, so "Attack" is still waiting although Idle
    // could already take it.
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    Frames(1);  // Idle -> Attack, consuming the trigger
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));

    // A trigger the current state ignores does not fire later by surprise once reset.
    animator->SetTrigger("Die");
    animator->ResetTrigger("Die");
    // Attack has now played 0.2 of its 0.5 s, too little for its exit time, so the only thing that
    // could have moved it is the "Die" trigger.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
}

TEST_F(AnimatorTest, AStateThatIgnoresATriggerKeepsItButStays) {
    animator->SetTrigger("Die");
    Frames(1);
    animator->SetTrigger("Dance");
    // Dead leaves only on "Revive", so the trigger stays set through all ten frames instead of
    // being dropped.
    Frames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Dead");
    EXPECT_TRUE(animator->IsTriggerSet("Dance"));
    // Any-state transitions do not restart the state they lead to.
    animator->SetTrigger("Die");
    Frames(1);
    // The trigger is still set because no transition was taken: the any-state target is already
    // the current state.
    EXPECT_TRUE(animator->IsTriggerSet("Die"));
    // A restart would have put the time back to the beginning of the state.
    EXPECT_GT(animator->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForOneFullPlay) {
    animator->SetTrigger("Attack");
    Frames(1);  // enters Attack, then plays 0.1 of its 0.5 s
    ASSERT_EQ(animator->CurrentStateName(), "Attack");
    // One frame of 0.1 s over a length of 0.5 s gives 0.2.
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-5f);
    Frames(4);  // normalized time reaches 1.0
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    // The exit is seen one frame after the clip reaches its end, since transitions are looked at
    // before the clip advances: five frames bring the time to 1.0 and the sixth leaves.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownNamesAreHarmlessAndLoggedOnce) {
    Log::Capture log;
    animator->SetBool("NoSuchThing", true);
    animator->SetTrigger("NoSuchThing");
    EXPECT_FALSE(animator->GetBool("NoSuchThing"));
    animator->Play("NoSuchState");
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Three calls used the unknown parameter, two setters and one getter, yet it is reported once.
    EXPECT_EQ(log.Count("Animator on 'Fighter': no parameter 'NoSuchThing'"), 1);
    EXPECT_EQ(log.Count("Animator on 'Fighter': no state 'NoSuchState' in layer 0"), 1);
}

TEST_F(AnimatorTest, DisabledOrFrozenAnimatorStandsStill) {
    animator->SetBool("Run", true);
    // "Run" stays set from here to the end, so the first frame in which the animator really runs
    // would show Walk.
    animator->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetEnabled(true);
    // With the time scale at 0 even a waiting transition is not taken, not just the clip held
    // still.
    Time::SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Unscaled time ignores the time scale, so the same waiting transition goes through while the
    // game is still frozen.
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
}

// --- events ---

struct EventCase {
    const char* what;
    bool loop;
    float length;      // seconds
    float eventTime;   // seconds into the clip
    float speed;       // value of the "AttackSpeed" parameter
    int frames;        // of kDt
    int expected;      // times the event fired
};

class AnimatorEventTest : public vs::test::EngineTest, public ::testing::WithParamInterface<EventCase> {};

std::shared_ptr<AnimatorController> OneClip(bool loop, float length, float eventTime) {
    auto clip = std::make_shared<AnimationClip>("clip", length, loop);
    clip->AddEvent(eventTime, "Hit");
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("AttackSpeed", AnimatorParameterType::Float, 1);
    // The state's speed is read from the parameter, whose default of 1 plays the clip at its own
    // pace; a speed of 2 reaches an event at 0.8 s after 0.4 s.
    c->AddLayer("Base").AddState("Play", clip).speedParameter = "AttackSpeed";
    return c;
}

TEST_P(AnimatorEventTest, FiresOncePerPassOfItsTime) {
    const EventCase& c = GetParam();
    SceneObject* o = SceneObject::Create("Model");
    auto* a = o->AddComponent<Animator>();
    a->controller = OneClip(c.loop, c.length, c.eventTime);
    a->SetFloat("AttackSpeed", c.speed);
    int fired = 0;
    o->AddComponent<AnimationEventReceiver>()->On("Hit", [&] { ++fired; });
    Engine::Frames(c.frames, kDt);
    EXPECT_EQ(fired, c.expected);
}

// Times of the event: eventTime / speed + k * length / speed, counted up to frames * kDt.
INSTANTIATE_TEST_SUITE_P(Clips, AnimatorEventTest,
    ::testing::Values(
        EventCase{"before its time", false, 1.0f, 0.35f, 1, 3, 0},
        EventCase{"at its time", false, 1.0f, 0.35f, 1, 4, 1},
        EventCase{"once, though the clip holds its end", false, 1.0f, 0.35f, 1, 30, 1},
        EventCase{"at the very end, once", false, 1.0f, 1.0f, 1, 30, 1},
        EventCase{"on a frame boundary", false, 1.0f, 0.5f, 1, 5, 1},
        EventCase{"on a frame boundary, once", false, 1.0f, 0.5f, 1, 6, 1},
        EventCase{"at the start", false, 1.0f, 0.0f, 1, 1, 1},
        EventCase{"each loop", true, 0.5f, 0.1f, 1, 20, 4},
        EventCase{"each loop, at the start", true, 0.5f, 0.0f, 1, 20, 5},
        EventCase{"a faster state brings it forward", false, 1.0f, 0.8f, 2, 4, 1},
        EventCase{"a slower state holds it back", false, 1.0f, 0.3f, 0.5f, 5, 0}),
    [](const auto& p) { return vs::test::CaseName(p.param.what); });

TEST_F(AnimatorTest, EndEventThatStopsTimeFiresOnceFrozenAndAfter) {
    // A death clip whose end event freezes the game: it must not fire again while frozen, nor after resuming.
    auto clip = std::make_shared<AnimationClip>("death", 1.0f);
    // One event sits at the very start and one at the very end, the two places where a step of no
    // length could fire an event again.
    clip->AddEvent(0.0f, "Begin").AddEvent(1.0f, "StopTime");
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("death", AnimatorParameterType::Trigger);
    auto& layer = c->AddLayer("Base");
    layer.AddState("Alive").AddTransition("Dying", {{"death", ConditionMode::If}});
    layer.AddState("Dying", clip);
    animator->controller = c;
    int begins = 0, stops = 0;
    auto* receiver = object->AddComponent<AnimationEventReceiver>();
    receiver->On("Begin", [&] { ++begins; });
    // The handler stops time from inside the animator's own update, in the same frame that reaches
    // the end of the clip.
    receiver->On("StopTime", [&] { ++stops, Time::SetTimeScale(0); });

    Time::SetTimeScale(0);  // entered while frozen: nothing happens, not even the start event
    animator->SetTrigger("death");
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Alive");
    EXPECT_EQ(begins, 0);

    Time::SetTimeScale(1);
    // The trigger set while frozen was kept, so this frame enters Dying, plays 0.1 s and passes
    // the event at 0.
    Frames(1);
    EXPECT_EQ(begins, 1);
    Frames(8);  // 0.9 s into the clip
    EXPECT_EQ(stops, 0);
    Frames(1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Time::TimeScale(), 0);
    // The clip now stands exactly on its end event with no time passing, and must not count that
    // as reaching it again.
    Frames(20);
    EXPECT_EQ(stops, 1);
    Time::SetTimeScale(1);
    // Time runs again, but the clip does not loop: it holds its end and passes neither event a
    // second time.
    Frames(20);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(begins, 1);
}

TEST_F(AnimatorTest, EventsReachEveryReceiverAndMissingOnesAreLogged) {
    auto clip = std::make_shared<AnimationClip>("attack", 0.5f);
    clip->AddEvent(0.2f, "AttackEvent").AddEvent(0.3f, "Nobody");
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").AddState("Attack", clip);
    animator->controller = c;
    std::vector<std::string> calls;
    // A handler may take the event, as here, or no argument, as the second one does.
    object->AddComponent<AnimationEventReceiver>()->On("AttackEvent", [&](const AnimationEvent& e) {
        calls.push_back("first:" + e.function);
    });
    object->AddComponent<AnimationEventReceiver>()->On("AttackEvent", [&] { calls.push_back("second"); });
    Log::Capture log;
    // One second covers the 0.5 s clip twice over, but it does not loop, so each event is passed
    // once.
    Frames(10);
    // Both receivers on the object are called, in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:AttackEvent", "second"}));
    EXPECT_EQ(log.Count("Animator on 'Fighter': no receiver for animation event 'Nobody'"), 1);
}

TEST_F(AnimatorTest, AHandlerThatChangesStateEndsTheOldWindow) {
    auto clip = std::make_shared<AnimationClip>("combo", 1.0f);
    clip->AddEvent(0.1f, "Jump").AddEvent(0.15f, "Late");
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base");
    layer.AddState("Combo", clip);
    layer.AddState("Other");
    animator->controller = c;
    int late = 0;
    auto* r = object->AddComponent<AnimationEventReceiver>();
    // Play takes effect inside the handler, so the rest of this step's events belong to a state
    // that has already been left.
    r->On("Jump", [&] { animator->Play("Other"); });
    r->On("Late", [&] { ++late; });
    Engine::Frames(1, 0.2f);  // both events lie in this step; the jump leaves the clip first
    EXPECT_EQ(animator->CurrentStateName(), "Other");
    EXPECT_EQ(late, 0);
}

// --- curves ---

std::shared_ptr<AnimatorController> DoorController() {
    auto open = std::make_shared<AnimationClip>("open", 1.0f);
    // Paths start below the animator's own object, so "Hinge/Door" is the door under the hinge.
    // Each key is a time followed by a value, here rising from 0 to 2 over one second.
    open->AddCurve("Hinge/Door", CurveProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
    open->AddCurve("Hinge", CurveProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("open", AnimatorParameterType::Trigger);
    auto& layer = c->AddLayer("Base");
    layer.AddState("Closed").AddTransition("Opening", {{"open", ConditionMode::If}});
    layer.AddState("Opening", open);
    return c;
}

class AnimatorCurveTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = SceneObject::Create("Trap");
        // The object names and nesting must match the curve paths, or the clip would find nothing
        // to move.
        hinge = SceneObject::Create("Hinge", &root->transform);
        door = SceneObject::Create("Door", &hinge->transform);
        animator = root->AddComponent<Animator>();
        animator->controller = DoorController();
    }
    SceneObject* root = nullptr;
    SceneObject* hinge = nullptr;
    SceneObject* door = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorCurveTest, ClipsMoveTheTransformsTheyName) {
    animator->SetTrigger("open");
    Engine::Frames(5, kDt);  // 0.5 s into the clip
    // The first frame both takes the trigger and plays 0.1 s, so five frames give 0.5 s: half of 2
    // is 1, and half of the hinge's 90 degrees is 45.
    EXPECT_NEAR(door->transform.LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(hinge->transform.LocalEulerAngles().y, 45.0f, 1e-2f);
    Engine::Frames(20, kDt);  // holds the last pose
    EXPECT_NEAR(door->transform.LocalPosition().y, 2.0f, 1e-4f);
    // The hinge turns about y and the door lifts along y, so the door stays on the axis and its
    // world x does not change.
    EXPECT_NEAR(door->transform.Position().x, 0.0f, 1e-4f);
}

TEST_F(AnimatorCurveTest, ALayerBlendsByItsWeight) {
    auto c = DoorController();
    auto lift = std::make_shared<AnimationClip>("lift", 1.0f);
    // Both keys hold the same value, so the overlay's pull does not depend on how far its clip has
    // played.
    lift->AddCurve("Hinge/Door", CurveProperty::LocalPosition, {{0, {4, 0, 0}}, {1, {4, 0, 0}}});
    c->AddLayer("Overlay").AddState("Lift", lift);
    animator->controller = c;
    // The controller has to be in place first, since the layer is looked up by name to get its
    // index.
    animator->SetLayerWeight(animator->GetLayerIndex("Overlay"), 0.25f);
    animator->SetTrigger("open");
    Engine::Frames(10, kDt);
    // Base writes (0, 2, 0), then the overlay pulls a quarter of the way to (4, 0, 0).
    EXPECT_NEAR(door->transform.LocalPosition().x, 1.0f, 1e-4f);
    // At full time the base gives y = 2, and 2 + (0 - 2) * 0.25 = 1.5; likewise x is 0 + 4 * 0.25
    // = 1.
    EXPECT_NEAR(door->transform.LocalPosition().y, 1.5f, 1e-4f);
}

TEST_F(AnimatorCurveTest, ACopyAnimatesItsOwnParts) {
    SceneObject* copy = Instantiate(*root);
    Transform* copyDoor = copy->transform.Find("Hinge/Door");
    ASSERT_NE(copyDoor, nullptr);
    auto* copyAnimator = copy->GetComponent<Animator>();
    // The controller is shared between the two, while current state and triggers belong to each
    // animator: only the copy opens.
    EXPECT_EQ(copyAnimator->controller, animator->controller);
    copyAnimator->SetTrigger("open");
    Engine::Frames(10, kDt);
    EXPECT_NEAR(copyDoor->LocalPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(door->transform.LocalPosition().y, 0.0f, 1e-6f);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
}

TEST_F(AnimatorCurveTest, ADeletedAnimatedPartIsSkipped) {
    animator->SetTrigger("open");
    Engine::Frames(2, kDt);
    // Removed 0.2 s into the clip, while its curve is still being played.
    Destroy(door);
    Engine::Frames(10, kDt);
    // The hinge's curve carries on in spite of the lost door: 12 frames make 1.2 s, past the end
    // of the clip, where it holds 90 degrees.
    EXPECT_NEAR(hinge->transform.LocalEulerAngles().y, 90.0f, 1e-2f);
}

}  // namespace
