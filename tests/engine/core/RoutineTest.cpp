// Routines and delayed calls: waits, time scale, stopping, lifetime.
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Coroutines and delayed calls are started on a component, the engine is stepped by hand with
// fixed frame lengths, and a shared log shows what ran by when. A routine's first segment runs
// inside StartCoroutine, so the tests look at the log before stepping any frame and again
// afterwards. Frame counts are picked against the wait lengths: a few short of the due time to
// prove the wait holds, then enough to pass it. Handles returned by StartCoroutine tell whether a
// routine has ended.
class Host : public Behaviour<Host> {};

class RoutineTest : public vs::test::EngineTest {
protected:
    Host* host = nullptr;
    // Routines take this by reference and keep the reference across their waits, so the list has
    // to outlive them. A fixture member does.
    std::vector<std::string> log;
    void SetUp() override {
        EngineTest::SetUp();
        host = SceneObject::Create("host")->AddComponent<Host>();
    }
};

// One entry before the wait and one after it, so a log size of 1 means still waiting or stopped,
// and 2 means finished.
Routine Ticker(std::vector<std::string>& log, float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds(seconds);
    log.push_back("after");
}

TEST_F(RoutineTest, FirstSegmentRunsAtOnceAndSecondsWaitOnGameTime) {
    host->StartCoroutine(Ticker(log, 0.1f));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Engine::Frames(4, 0.02f);  // t = 0.08
    EXPECT_EQ(log.size(), 1u);
    Engine::Frames(1, 0.02f);  // t = 0.10
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrame) {
    host->StartCoroutine(Ticker(log, 0.0f));
    EXPECT_EQ(log.size(), 1u);
    // Even a wait of zero suspends: the second entry needs a frame and does not appear inside
    // StartCoroutine.
    Engine::Frame(0.02f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealTimeOnes) {
    auto real = [](std::vector<std::string>& l) -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        l.push_back("real");
    };
    host->StartCoroutine(Ticker(log, 0.1f));
    host->StartCoroutine(real(log));
    int called = 0;
    host->Invoke("Reboot", 0.1f, [&] { ++called; });
    Time::SetTimeScale(0);
    // Twenty frames of 0.02 make 0.4 unscaled seconds, well past both 0.1 waits, but at scale 0
    // they add nothing to game time. Only the real-time wait may end here.
    Engine::Frames(20, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "real"}));
    EXPECT_EQ(called, 0);
    Time::SetTimeScale(1);
    // Five frames of 0.02 give exactly the 0.1 of game time that the frozen routine and the
    // delayed call still need.
    Engine::Frames(5, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "real", "after"}));
    EXPECT_EQ(called, 1);
}

TEST_F(RoutineTest, WaitingForAStoppedRoutineResumes) {
    auto forever = []() -> Routine {
        for (;;) co_await NextFrame();
    };
    RoutineHandle inner = host->StartCoroutine(forever());
    auto waiter = [](RoutineHandle h, std::vector<std::string>& l) -> Routine {
        // Awaiting a handle must end when the inner routine is stopped as well as when it
        // finishes. This inner one never finishes, so without that rule the waiter would hang for
        // good.
        co_await h;
        l.push_back("resumed");
    };
    host->StartCoroutine(waiter(inner, log));
    Engine::Frames(3, 0.02f);
    EXPECT_TRUE(log.empty());
    host->StopCoroutine(inner);
    EXPECT_FALSE(inner.IsRunning());
    Engine::Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"resumed"}));
}

TEST_F(RoutineTest, NestedRoutineRunsOnTheSameOwnerAndIsAwaited) {
    auto child = [](std::vector<std::string>& l) -> Routine {
        l.push_back("child");
        co_await NextFrame();
        l.push_back("child done");
    };
    auto parent = [&](std::vector<std::string>& l) -> Routine {
        co_await child(l);
        l.push_back("parent done");
    };
    host->StartCoroutine(parent(log));
    // Starting the parent runs straight through into the child's first segment, with no frame in
    // between.
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    Engine::Frames(3, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent done"}));
}

TEST_F(RoutineTest, RoutinesStopWithDeactivationDisableAndDestruction) {
    struct Case {
        const char* name;
        std::function<void(Host*)> act;
    };
    const Case cases[] = {
        {"deactivate", [](Host* h) { h->Owner().SetActive(false); }},
        {"disable", [](Host* h) { h->SetEnabled(false); }},
        {"destroy", [](Host* h) { Destroy(&h->Owner()); }},
    };
    for (const Case& c : cases) {
        // A new object per case, because each action leaves its host inactive, disabled or
        // destroyed.
        Host* h = SceneObject::Create(c.name)->AddComponent<Host>();
        std::vector<std::string> l;
        RoutineHandle r = h->StartCoroutine(Ticker(l, 0.05f));
        c.act(h);
        // Five frames make 0.10, twice the wait of 0.05, so a routine that survived the action
        // would have added its second entry.
        Engine::Frames(5, 0.02f);
        EXPECT_EQ(l.size(), 1u) << c.name;
        // The handle is asked after its owner may already have been destroyed, and must still
        // answer.
        EXPECT_FALSE(r.IsRunning()) << c.name;
    }
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
    auto r = [](std::vector<std::string>& l) -> Routine {
        co_await WaitForFixedUpdate();
        l.push_back(Time::InFixedStep() ? "fixed" : "not fixed");
        co_await WaitForEndOfFrame();
        l.push_back("end");
        co_await WaitUntil([] { return Time::FrameCount() >= 5; });
        l.push_back("until");
    };
    host->StartCoroutine(r(log));
    // One frame passes a fixed step first and the end of the frame later, so both waits complete
    // within it, in that order.
    Engine::Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "end"}));
    Engine::Frames(5, 0.02f);
    EXPECT_EQ(log.back(), "until");
}

TEST_F(RoutineTest, DelayedCallsByName) {
    std::vector<int> calls;
    host->Invoke("A", 0.05f, [&] { calls.push_back(1); });
    // A second call under the same name does not replace the first. Calls run by due time, not by
    // order of request: 0.03 is due in the second frame (t = 0.04) and 0.05 in the third (t =
    // 0.06), which gives {2, 1}.
    host->Invoke("A", 0.03f, [&] { calls.push_back(2); });
    host->Invoke("B", 0.01f, [&] { calls.push_back(3); });
    EXPECT_TRUE(host->IsInvoking("A"));
    host->CancelInvoke("B");
    EXPECT_FALSE(host->IsInvoking("B"));
    host->SetEnabled(false);  // pending calls survive disabling
    Engine::Frames(3, 0.02f);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    EXPECT_FALSE(host->IsInvoking());

    host->Invoke("C", 0.05f, [&] { calls.push_back(4); });
    Destroy(&host->Owner());
    Engine::Frames(3, 0.02f);
    EXPECT_EQ(calls.size(), 2u);  // ended with the component
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsIt) {
    Log::Capture capture;
    auto bad = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    RoutineHandle h = host->StartCoroutine(bad());
    // The throw happens while a frame resumes the routine. It must be caught there, or it would
    // leave Frames and fail the test.
    Engine::Frames(2, 0.02f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains("Exception in routine: boom"));
}

}  // namespace
