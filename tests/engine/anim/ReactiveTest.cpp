// Reactive values, subjects, stream operators and timers: who hears what, when, and until when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/CompositeDisposable.h"
#include "engine/anim/Observable.h"
#include "engine/anim/ReactiveProperty.h"
#include "engine/anim/Subject.h"
#include "engine/anim/Unit.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Timers and subscriptions here capture test locals by reference, so nothing may still be running
// when a test's scope is left behind.
class ReactiveTest : public vs::test::EngineTest {
protected:
    // Timers are reached through static calls and belong to no test, so one left running could
    // later call a lambda whose captured locals are gone. They are stopped before the engine
    // itself is torn down.
    void TearDown() override {
        Observable::StopAllTimers();
        EngineTest::TearDown();
    }
};

/// A component holding an observable level, as a level manager would.
class Levels : public Behaviour<Levels> {
public:
    // Starts at 0, and a new subscriber is told that 0 at once, which is why the call counters
    // below reach 1 before any change.
    ReactiveProperty<int> CurrentLevel{0};
};

// A new subscriber hears the stored value first: `a` gets 3 and `b`, joining later, gets 4. The
// change to 5 reaches them in the order they subscribed.
TEST_F(ReactiveTest, PropertyDeliversTheCurrentValueThenEachChange) {
    ReactiveProperty<int> level(3);
    std::vector<std::string> heard;
    Disposable a = level.Subscribe([&](const int& v) { heard.push_back("a" + std::to_string(v)); });
    level.SetValue(4);
    Disposable b = level.Subscribe([&](const int& v) { heard.push_back("b" + std::to_string(v)); });
    level.SetValue(4);  // unchanged: nobody hears it
    level.SetValue(5);
    a.Dispose();
    level.SetValue(6);
    // Skips the comparison with the stored value, so `b` hears 6 a second time. `a` was disposed
    // before the first 6 and hears neither.
    level.SetValueAndForceNotify(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"a3", "a4", "b4", "a5", "b5", "b6", "b6"}));
    EXPECT_TRUE(a.IsDisposed());
    EXPECT_EQ(level.ObserverCount(), 1);
}

// The subscription is tied to `view`, not to the object that holds the property. `levels` stays
// alive, so its observer count can still be read after the view has gone.
TEST_F(ReactiveTest, SubscriptionEndsWithTheObjectItWasAddedTo) {
    Levels* levels = SceneObject::Create("Levels")->AddComponent<Levels>();
    SceneObject* view = SceneObject::Create("View");
    int calls = 0;
    levels->CurrentLevel.Subscribe([&](const int&) { ++calls; }).AddTo(*view);
    EXPECT_EQ(calls, 1);
    Destroy(view);
    // Lets the requested destruction take effect before the level changes. Without the
    // subscription's end, SetValue(2) would raise `calls` to 2.
    Step();
    levels->CurrentLevel.SetValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(levels->CurrentLevel.ObserverCount(), 0);
}

// The copy takes the value 7 but none of the observers. `calls` is 1 from subscribing to the
// original; a shared subscriber list would make it 2 once the copy is set to 8.
TEST_F(ReactiveTest, CopyingAPropertyCopiesTheValueAndNoSubscribers) {
    SceneObject* original = SceneObject::Create("Levels");
    Levels* levels = original->AddComponent<Levels>();
    levels->CurrentLevel.SetValue(7);
    int calls = 0;
    levels->CurrentLevel.Subscribe([&](const int&) { ++calls; });
    Levels* copy = Instantiate(*levels);
    EXPECT_EQ(copy->CurrentLevel.Value(), 7);
    EXPECT_EQ(copy->CurrentLevel.ObserverCount(), 0);
    copy->CurrentLevel.SetValue(8);
    EXPECT_EQ(calls, 1);
}

// During the first signal `first` removes itself and adds `late`. `second` must still hear 1
// although the list changed under it, and `late` must wait for 2 because it joined in the middle
// of a delivery.
TEST_F(ReactiveTest, SubscribersMayDisposeAndSubscribeWhileHearing) {
    Subject<int> hits;
    std::vector<std::string> heard;
    // Declared ahead of the Subscribe call so that the handler can capture it and dispose itself.
    // This works because a subject sends nothing on subscribing: `first` is assigned before the
    // handler can run.
    Disposable first;
    first = hits.Subscribe([&](const int& v) {
        heard.push_back("first" + std::to_string(v));
        first.Dispose();
        hits.Subscribe([&](const int& w) { heard.push_back("late" + std::to_string(w)); });
    });
    hits.Subscribe([&](const int& v) { heard.push_back("second" + std::to_string(v)); });
    hits.OnNext(1);
    hits.OnNext(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "second1", "second2", "late2"}));
}

// Signal 5 fails the filter but satisfies First, giving "once5". Signal 20 passes and is doubled
// to "40", while Skip drops its second value. Signal 30 gives "60", then "late30", as the filter
// chain subscribed before the skipping one.
TEST_F(ReactiveTest, OperatorsFilterMapAndTakeTheNextSignalOnly) {
    Subject<int> damage;
    std::vector<std::string> heard;
    damage.AsStream().Where([](const int& d) { return d > 10; }).Select([](const int& d) { return std::to_string(d * 2); })
        .Subscribe([&](const std::string& s) { heard.push_back(s); });
    bool completed = false;
    damage.AsStream().First().Subscribe([&](const int& d) { heard.push_back("once" + std::to_string(d)); },
                                        [&] { completed = true; });
    damage.AsStream().Skip(2).Subscribe([&](const int& d) { heard.push_back("late" + std::to_string(d)); });
    damage.OnNext(5);
    damage.OnNext(20);
    damage.OnNext(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"once5", "40", "60", "late30"}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(damage.ObserverCount(), 2);  // the one-shot let go of the subject
}

// The property replays 4 inside Subscribe, so First is satisfied before the call returns. The
// handle comes back already disposed and the property keeps no observer.
TEST_F(ReactiveTest, FirstOfAPropertyTakesItsCurrentValue) {
    ReactiveProperty<int> level(4);
    int got = -1;
    Disposable d = level.AsStream().First().Subscribe([&](const int& v) { got = v; });
    EXPECT_EQ(got, 4);
    EXPECT_TRUE(d.IsDisposed());
    EXPECT_EQ(level.ObserverCount(), 0);
}

TEST_F(ReactiveTest, CompletedSubjectEndsEverySubscription) {
    Subject<Unit> died;
    int done = 0;
    Disposable d = died.Subscribe([](const Unit&) {}, [&] { ++done; });
    died.OnCompleted();
    // A value sent after completion is dropped: the subscriber added next would fail the test if
    // it ever received one.
    died.OnNext({});
    // Subscribing to a completed subject calls the completion handler straight away, which brings
    // `done` from 1 to 2.
    died.Subscribe([](const Unit&) { FAIL(); }, [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(d.IsDisposed());
    EXPECT_FALSE(died.HasObservers());
}

// A stream may outlive its subject. Subscribing then must not reach into the dead subject; it
// returns a handle that is already disposed.
TEST_F(ReactiveTest, StreamOfADestroyedSubjectIsEmpty) {
    Stream<int> stream;
    {
        Subject<int> gone;
        stream = gone.AsStream();
    }
    Disposable d = stream.Subscribe([](const int&) {});
    EXPECT_TRUE(d.IsDisposed());
}

TEST_F(ReactiveTest, CompositeDisposesEverythingAndCopiesStartEmpty) {
    Subject<int> s;
    CompositeDisposable bag;
    bag.Add(s.Subscribe([](const int&) {}));
    bag.Add(s.Subscribe([](const int&) {}));
    // A copy starts with no entries, so two bags never own the same subscription and disposing the
    // copy could not end what `bag` holds.
    CompositeDisposable copy = bag;
    EXPECT_EQ(copy.Count(), 0u);
    bag.Dispose();
    EXPECT_FALSE(s.HasObservers());
}

// --- timers (frames of 0.1 s) ---

TEST_F(ReactiveTest, TimerFiresOnceWhenDueOnGameTime) {
    std::vector<int64_t> got;
    bool completed = false;
    // With frames of 0.1 s the timer is due on the fifth game-time frame. Four frames give
    // nothing, ten frozen ones add nothing, and the next one delivers 0 and completes.
    Observable::Timer(0.5f).Subscribe([&](const int64_t& v) { got.push_back(v); }, [&] { completed = true; });
    Engine::Frames(4, 0.1f);
    EXPECT_TRUE(got.empty());
    Time::SetTimeScale(0);
    Engine::Frames(10, 0.1f);  // frozen: game time stands still
    EXPECT_TRUE(got.empty());
    Time::SetTimeScale(1);
    Engine::Frames(1, 0.1f);
    EXPECT_EQ(got, (std::vector<int64_t>{0}));
    EXPECT_TRUE(completed);
    Engine::Frames(10, 0.1f);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(Observable::TimerCount(), 0);
}

// Ticks fall on frames 2, 4 and 6 of the first seven, carrying 0, 1 and 2. Left alive, the
// interval would tick again in the second seven frames, so a size of 3 shows that Dispose ended
// it.
TEST_F(ReactiveTest, IntervalCountsUntilDisposed) {
    std::vector<int64_t> got;
    Disposable d = Observable::Interval(0.2f).Subscribe([&](const int64_t& v) { got.push_back(v); });
    Engine::Frames(7, 0.1f);
    EXPECT_EQ(got, (std::vector<int64_t>{0, 1, 2}));
    d.Dispose();
    Engine::Frames(7, 0.1f);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(Observable::TimerCount(), 0);
}

TEST_F(ReactiveTest, TimersEndWithTheirOwnerAndRunUnscaledWhenAsked) {
    SceneObject* fighter = SceneObject::Create("Fighter");
    int cooldownsCleared = 0, realTicks = 0;
    Observable::Timer(0.3f).Subscribe([&](const int64_t&) { ++cooldownsCleared; }).AddTo(*fighter);
    // First due after 0.1 s, then repeated each 0.1 s, on unscaled time. It ticks three times in
    // the three frames during which the scaled 0.3 s timer stands still.
    Observable::Timer(0.1f, 0.1f, true).Subscribe([&](const int64_t&) { ++realTicks; }).AddTo(*fighter);
    Time::SetTimeScale(0);
    Engine::Frames(3, 0.1f);
    EXPECT_EQ(realTicks, 3);
    DestroyImmediate(fighter);
    // Game time runs again for 0.5 s, longer than the 0.3 s cooldown. A count of 0 therefore comes
    // from the owner's end and not from the earlier freeze.
    Time::SetTimeScale(1);
    Engine::Frames(5, 0.1f);
    EXPECT_EQ(cooldownsCleared, 0);
    EXPECT_EQ(realTicks, 3);
    EXPECT_EQ(Observable::TimerCount(), 0);
}

}  // namespace
