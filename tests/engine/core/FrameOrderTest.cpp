// The frame order and the lifecycle callbacks, checked with a recording spy.
#include <string>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Records lifecycle callbacks as text in one shared journal and compares it with the expected
// order. Spy writes the component callbacks, StepSpy the scene's physics step and after-frame
// work, and HookSpy the engine hooks around them. Since they append to the same vector, its order
// is the order of the calls across all of them. Tests clear it between phases, so that a
// comparison covers just the calls made since then.
std::vector<std::string> journal;

class Spy : public Behaviour<Spy> {
public:
    // Read when a callback fires, so a new label shows only in later entries.
    std::string label = "spy";
    void Awake() override { journal.push_back(label + ":awake"); }
    void OnEnable() override { journal.push_back(label + ":enable"); }
    void Start() override { journal.push_back(label + ":start"); }
    void FixedUpdate() override { journal.push_back(label + ":fixed"); }
    void Update() override { journal.push_back(label + ":update"); }
    void LateUpdate() override { journal.push_back(label + ":late"); }
    void OnDisable() override { journal.push_back(label + ":disable"); }
    void OnDestroy() override { journal.push_back(label + ":destroy"); }
};

class StepSpy : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    void PhysicsStep(float) override { journal.push_back("world:step"); }
    void AfterFrame() override { journal.push_back("world:after"); }
};

class HookSpy : public FrameHook {
public:
    void Input() override { journal.push_back("hook:input"); }
    void Render() override { journal.push_back("hook:render"); }
    void EndOfFrame() override { journal.push_back("hook:end"); }
};

class FrameOrderTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is a global that outlives each test, so entries of the previous one must go.
        journal.clear();
    }
};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInOrder) {
    SceneManager::ActiveScene().GetOrAddSystem<StepSpy>();
    HookSpy hook;
    Engine::AddHook(&hook);
    SceneObject* o = SceneObject::Create("a");
    o->AddComponent<Spy>();
    EXPECT_EQ(journal, (std::vector<std::string>{"spy:awake", "spy:enable"}));  // creation and enable at once
    journal.clear();

    // The delta equals one fixed step, so this frame holds exactly one physics step.
    Engine::Frame(0.02f);
    // Start comes before the first FixedUpdate, and FixedUpdate before the world step, so what
    // components set there is in place when the world moves.
    EXPECT_EQ(journal, (std::vector<std::string>{"spy:start", "spy:fixed", "world:step", "hook:input", "spy:update",
                                                 "spy:late", "world:after", "hook:render", "hook:end"}));
    journal.clear();

    Destroy(o);
    EXPECT_TRUE(journal.empty());  // deferred to the end of the frame
    Engine::Frame(0.02f);
    // The doomed object still takes part in the whole frame; disable and destroy come after the
    // last hook. Start is absent because it has already run.
    EXPECT_EQ(journal, (std::vector<std::string>{"spy:fixed", "world:step", "hook:input", "spy:update", "spy:late",
                                                 "world:after", "hook:render", "hook:end", "spy:disable",
                                                 "spy:destroy"}));
    // The engine was given the address of a local, so it must be withdrawn before the test
    // returns. The checks above use EXPECT, which carries on after a failure, so this line is
    // reached.
    Engine::RemoveHook(&hook);
}

TEST_F(FrameOrderTest, StartIsDeferredPastTheCreatingCallSoFieldsCanBeSet) {
    SceneObject* o = SceneObject::Create("a");
    Spy* s = o->AddComponent<Spy>();
    s->label = "renamed";  // set after Awake, before Start
    Engine::Frame(0.02f);
    ASSERT_GE(journal.size(), 3u);
    // Entries 0 and 1 are the awake and enable calls made under the old label.
    EXPECT_EQ(journal[2], "renamed:start");
}

TEST_F(FrameOrderTest, PhysicsStepsFollowTheAccumulator) {
    SceneObject::Create("a")->AddComponent<Spy>();
    // With no time passing Start runs but physics does not, so the accumulator is still empty for
    // the cases below.
    Engine::Frame(0.0f);  // start only
    struct Case {
        float delta;
        int steps;
    };
    // 0.01 + 0.01 make one step; 0.05 makes two with 0.01 left; the next 0.01 adds one.
    const Case cases[] = {{0.01f, 0}, {0.01f, 1}, {0.05f, 2}, {0.01f, 1}};
    // The rows depend on each other, because leftover time carries over from one frame to the
    // next; they cannot be reordered.
    for (const Case& c : cases) {
        journal.clear();
        Engine::Frame(c.delta);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "spy:fixed"), c.steps) << c.delta;
    }
}

TEST_F(FrameOrderTest, TimeScaleZeroStopsPhysicsButFramesRun) {
    SceneObject::Create("a")->AddComponent<Spy>();
    // The scale acts on game time: DeltaTime and GameTime stay at 0 and no physics step falls due,
    // while RealTime advances by the full 0.1.
    Time::SetTimeScale(0);
    journal.clear();
    Engine::Frame(0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "spy:fixed"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "spy:update"), 1);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(Time::RealTime()), 0.1f);
    EXPECT_EQ(Time::GameTime(), 0.0);
}

TEST_F(FrameOrderTest, InactiveObjectsWakeOnFirstActivationAndDisabledComponentsGetNoCallbacks) {
    SceneObject* parent = SceneObject::Create("p");
    // Switched off before the child gets its component, so Awake is held back although the child
    // itself is not switched off.
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("c", &parent->transform);
    Spy* s = child->AddComponent<Spy>();
    EXPECT_TRUE(journal.empty());
    Engine::Frame(0.02f);
    EXPECT_TRUE(journal.empty());

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"spy:awake", "spy:enable"}));
    journal.clear();
    // Disabled before its first active frame, so the pending Start has to wait too.
    s->SetEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"spy:disable"}));
    journal.clear();
    Engine::Frame(0.02f);
    EXPECT_TRUE(journal.empty());  // not started, not updated while disabled
    // OnEnable fires again but Awake does not repeat. The Start still owed comes first in the next
    // frame.
    s->SetEnabled(true);
    Engine::Frame(0.02f);
    EXPECT_EQ(journal[0], "spy:enable");
    EXPECT_EQ(journal[1], "spy:start");
}

TEST_F(FrameOrderTest, DestroyIsIdempotentAndTakesChildren) {
    SceneObject* parent = SceneObject::Create("p");
    SceneObject* child = SceneObject::Create("c", &parent->transform);
    Spy* s = child->AddComponent<Spy>();
    s->label = "child";
    // Refs can still be asked after the objects are gone, when using the raw pointers would be
    // invalid.
    Ref<SceneObject> pr(parent), cr(child);
    Ref<Spy> sr(s);
    Destroy(parent);
    Destroy(parent);
    // The child is now queued through its parent and on its own, yet it must get OnDestroy once.
    Destroy(child);
    EXPECT_TRUE(pr && cr && sr);  // still there until the end of the frame
    Engine::Frame(0.02f);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_FALSE(sr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:destroy"), 1);
}

TEST_F(FrameOrderTest, DestroyImmediateAndDelayedDestroy) {
    SceneObject* a = SceneObject::Create("a");
    Ref<SceneObject> ar(a);
    DestroyImmediate(a);
    EXPECT_FALSE(ar);

    SceneObject* b = SceneObject::Create("b");
    Ref<SceneObject> br(b);
    Destroy(b, 0.1f);
    // Four frames reach 0.08, short of the 0.1 delay, and two more reach 0.12. Neither check sits
    // on 0.1 itself, where float rounding could decide.
    Engine::Frames(4, 0.02f);
    EXPECT_TRUE(br);
    Engine::Frames(2, 0.02f);
    EXPECT_FALSE(br);
}

TEST_F(FrameOrderTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Adder : public Behaviour<Adder> {
    public:
        bool done = false;
        void Update() override {
            // Without this flag every Update would add another Spy.
            if (done) return;
            done = true;
            auto* s = Owner().AddComponent<Spy>();
            // Awake and OnEnable have already run inside AddComponent, so they logged "spy"; Start
            // will log "late".
            s->label = "late";
        }
    };
    SceneObject::Create("a")->AddComponent<Adder>();
    Engine::Frame(0.02f);
    // The new Spy has no update or late entry here, since it gets none before it has started.
    EXPECT_EQ(journal, (std::vector<std::string>{"spy:awake", "spy:enable"}));  // at once, inside the Update
    journal.clear();
    Engine::Frame(0.02f);
    EXPECT_EQ(journal.front(), "late:start");
}

}  // namespace

namespace {

TEST_F(FrameOrderTest, DestroyImmediateTakesOnlyItsTarget) {
    SceneObject* queued = SceneObject::Create("queued");
    SceneObject* now = SceneObject::Create("now");
    SceneObject* holder = SceneObject::Create("holder");
    Spy* spy = holder->AddComponent<Spy>();
    Ref<SceneObject> q(queued), n(now);
    Ref<Spy> s(spy);
    // Still pending while the two immediate calls below run; neither may carry out the queue
    // early.
    Destroy(queued);
    DestroyImmediate(now);
    EXPECT_FALSE(n);
    EXPECT_TRUE(q);  // its deferred destruction still waits for the end of the frame
    // Here the target is a single component, not a whole object.
    DestroyImmediate(spy);
    EXPECT_FALSE(s);
    EXPECT_TRUE(q);
    Engine::Frame(0.02f);
    EXPECT_FALSE(q);
}

}  // namespace
