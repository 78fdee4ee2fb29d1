/*
 * Runs the game frame by frame over one shared state: the live component list, queues for starts
 * and destruction, delayed calls and hooks. Frame advances the clocks, then goes through starts,
 * physics, input, updates, routines, due calls, late updates, systems and rendering, and ends with
 * destruction, a pending scene load and preferences. Components join the live list through
 * OnComponentEnabled and leave through OnComponentDisabled. Because callbacks can change these
 * lists while they are in use, passes walk a fixed range, removals leave holes, and queues are
 * moved out before they are worked through.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TimeState.h"

namespace engine {

namespace {

// A call is cancelled by flag and erased later, so cancelling from inside a running callback
// shifts no entries. The sequence number breaks ties between equal due times and identifies the
// call if the vector moves.
struct DelayedCall {
    Ref<Component> owner;
    std::string name;
    double due;
    float interval;
    uint64_t seq;
    std::function<void()> fn;
    bool cancelled = false;
};

struct TimedDestroy {
    Ref<SceneObject> object;
    double due;
};

struct State {
    std::vector<Component*> live;  // update order; null slots are compacted after each pass
    size_t holes = 0;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<TimedDestroy> timedDestroys;
    std::vector<DelayedCall> calls;
    uint64_t callSeq = 0;
    std::vector<FrameHook*> hooks;
    int passDepth = 0;
    double lastPrefsSave = 0;  ///< real time of the last preference save
};

State& S() {
    // Allocated once and not deleted, so components destroyed during static teardown can still
    // reach it.
    static State* s = new State();
    return *s;
}

}  // namespace

// Declared early because Compact needs to write the private slot index, and Component grants that
// access to this struct.
struct EngineSlots {
    static void Set(Component& c, int slot);
};

namespace {

// Closes the holes while keeping update order: A, null, C becomes A, C, and C's slot changes from
// 2 to 1. It does nothing during a pass, since moving entries would make the running loop skip
// some.
void Compact() {
    State& s = S();
    if (s.passDepth > 0 || s.holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < s.live.size(); ++r) {
        if (!s.live[r]) continue;
        s.live[w] = s.live[r];
        EngineSlots::Set(*s.live[w], static_cast<int>(w));
        ++w;
    }
    s.live.resize(w);
    s.holes = 0;
}

// Visits the started live components in order. The count is taken once, so those enabled during
// the pass wait for the next one, and indexing stays valid if the list reallocates. The depth
// counter lets passes nest, with compaction left to the outermost.
template <class F>
void ForEachLive(F&& f) {
    State& s = S();
    ++s.passDepth;
    size_t n = s.live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.live[i];
        if (c && c->HasStarted()) f(c);
    }
    --s.passDepth;
    Compact();
}

std::vector<Scene*> RunningScenes() {
    return {&SceneManager::ActiveScene(), &SceneManager::KeptScene()};
}

}  // namespace

struct EngineInternal {
// Marks the whole subtree at once, so a later QueueDestroy on a descendant is ignored and
// RunStarts passes over its components.
static void MarkDestroying(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        x->destroying = true;
        for (Transform* c : x->transform.Children()) stack.push_back(&c->Owner());
    }
}

static void RunStarts() {
    State& s = S();
    // A Start that enables more components refills the queue, and the next round starts those in
    // the same frame. After 64 rounds the rest wait for the next frame, so a chain that keeps
    // spawning cannot hang the loop.
    for (int guard = 0; guard < 64 && !s.startQueue.empty(); ++guard) {
        auto queue = std::move(s.startQueue);
        s.startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued = false;
            // Disabling clears startQueued but leaves the queue entry, so enabling again can add a
            // second one. The started flag makes the later entry harmless.
            if (c->HasStarted() || !c->live || c->destroying) continue;
            c->started = true;
            detail::Guarded("Start", [&] { c->Start(); });
        }
    }
}

static void PhysicsSteps() {
    Time::State& t = Time::S();
    constexpr double step = Time::kFixedDeltaTime;
    // Runs as many whole steps as the accumulated time covers: with a step of 0.02 s, 0.05 s gives
    // two steps and carries 0.01 s over. The small tolerance keeps rounding error from delaying a
    // step by a frame.
    while (t.accumulator >= step - 1e-7) {
        t.accumulator -= step;
        t.fixedTime += step;
        t.inFixed = true;
        ForEachLive([](Component* c) { detail::Guarded("FixedUpdate", [&] { c->FixedUpdate(); }); });
        Routines::Tick(Routines::Phase::FixedStep);
        for (Scene* scene : RunningScenes())
            for (auto& sys : scene->Systems()) detail::Guarded("PhysicsStep", [&] { sys->PhysicsStep(Time::kFixedDeltaTime); });
        t.inFixed = false;
    }
}

// Runs due calls by due time, then by order of scheduling. The set is fixed before the first
// callback, so a call scheduled by a callback waits for the next frame even with no delay.
static void RunDueCalls() {
    State& s = S();
    std::vector<size_t> due;
    for (size_t i = 0; i < s.calls.size(); ++i)
        if (!s.calls[i].cancelled && Time::Reached(s.calls[i].due)) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return s.calls[a].due != s.calls[b].due ? s.calls[a].due < s.calls[b].due : s.calls[a].seq < s.calls[b].seq;
    });
    std::vector<uint64_t> seqs;
    for (size_t i : due) seqs.push_back(s.calls[i].seq);
    // Each call is looked up again by sequence number, because an earlier callback may have
    // cancelled it or grown the vector.
    for (uint64_t seq : seqs) {
        auto it = std::find_if(s.calls.begin(), s.calls.end(), [&](auto& c) { return c.seq == seq; });
        if (it == s.calls.end() || it->cancelled) continue;
        if (!it->owner) {
            it->cancelled = true;
            continue;
        }
        // Copied out, because a callback that schedules another call can reallocate the vector
        // holding the original.
        std::function<void()> fn = it->fn;
        // The next time counts from the previous due time, not from now, so repeats do not drift:
        // due at 1.0 with interval 0.5 and run at 1.02, the next is due at 1.5. A late repeat runs
        // once per frame until it catches up.
        if (it->interval > 0)
            it->due += it->interval;
        else
            it->cancelled = true;
        detail::Guarded("Invoke", [&] { fn(); });
    }
    std::erase_if(s.calls, [](const DelayedCall& c) { return c.cancelled || !c.owner; });

    // Expired timers only queue their objects here; the destruction itself happens in
    // FlushDestroyed at the end of the frame.
    for (auto& d : s.timedDestroys)
        if (Time::Reached(d.due))
            if (SceneObject* o = d.object.Get()) Engine::QueueDestroy(*o);
    std::erase_if(s.timedDestroys, [&](const TimedDestroy& d) { return Time::Reached(d.due) || !d.object; });
}

// Returns a sorted copy, so hooks may be added during a pass without disturbing it. Hooks of equal
// order keep the order in which they were added.
static std::vector<FrameHook*> SortedHooks() {
    auto hooks = S().hooks;
    std::stable_sort(hooks.begin(), hooks.end(), [](FrameHook* a, FrameHook* b) { return a->Order() < b->Order(); });
    return hooks;
}

// Collects the subtree parents first, then works in separate passes: every OnDisable comes before
// the first OnDestroy, and the objects are marked dead only after both. Refs are held instead of
// pointers because a callback may delete objects in the list.
static void DestroyObjectNow(SceneObject& root) {
    std::vector<Ref<SceneObject>> subtree{Ref<SceneObject>(&root)};
    for (size_t i = 0; i < subtree.size(); ++i)
        if (SceneObject* o = subtree[i].Get())
            for (Transform* c : o->transform.Children()) subtree.emplace_back(&c->Owner());
    for (auto& ref : subtree) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        for (auto& c : o->Components()) {
            if (c->live) {
                Engine::OnComponentDisabled(*c);
                detail::Guarded("OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (auto& ref : subtree) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        // Walks by index and rereads the size, since OnDestroy could add a component and
        // reallocate the list.
        for (size_t i = 0; i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (c->HasAwoken()) detail::Guarded("OnDestroy", [&] { c->OnDestroy(); });
            Routines::StopAll(*c);
            Engine::CancelCalls(*c, nullptr);
        }
    }
    std::vector<Scene*> touched;
    for (auto& ref : subtree) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        o->dead = true;
        o->activeInHierarchy = false;
        if (std::find(touched.begin(), touched.end(), o->GetScene()) == touched.end()) touched.push_back(o->GetScene());
    }
    // Detaches the root before the purge, so a surviving parent is not left with a child that is
    // about to go.
    if (SceneObject* r = subtree[0].Get()) r->transform.SetParent(nullptr, true);
    for (Scene* sc : touched)
        if (sc) sc->Purge();
}

static void DestroyComponentNow(Component& c) {
    if (c.live) {
        Engine::OnComponentDisabled(c);
        detail::Guarded("OnDisable", [&] { c.OnDisable(); });
    }
    if (c.HasAwoken()) detail::Guarded("OnDestroy", [&] { c.OnDestroy(); });
    Routines::StopAll(c);
    Engine::CancelCalls(c, nullptr);
    c.Owner().RemoveComponentNow(&c);
}
};

void EngineSlots::Set(Component& c, int slot) { c.liveSlot = slot; }

void Engine::Frame(float delta, float realDelta) {
    Time::State& t = Time::S();
    // Written as a negated comparison so that NaN becomes 0 as well as negative values.
    if (!(delta >= 0)) delta = 0;
    if (realDelta < 0) realDelta = delta;
    // The cap limits game time only. With a cap of 0.1, a 0.5 s frame at time scale 0.5 advances
    // the game by 0.05 s, while the unscaled delta stays 0.5.
    float scaled = std::min(delta, Time::kMaxDeltaTime) * t.timeScale;
    t.unscaledDelta = delta;
    t.delta = scaled;
    t.gameTime += scaled;
    t.realTime += realDelta;
    t.accumulator += scaled;
    ++t.frameCount;

    EngineInternal::RunStarts();                                                                   // 1
    EngineInternal::PhysicsSteps();                                                                // 2
    for (FrameHook* h : EngineInternal::SortedHooks()) detail::Guarded("Input", [&] { h->Input(); });  // 3
    ForEachLive([](Component* c) { detail::Guarded("Update", [&] { c->Update(); }); });  // 4
    Routines::Tick(Routines::Phase::Frame);                                        // 5
    EngineInternal::RunDueCalls();
    ForEachLive([](Component* c) { detail::Guarded("LateUpdate", [&] { c->LateUpdate(); }); });  // 6
    for (Scene* scene : RunningScenes())
        for (auto& sys : scene->Systems()) detail::Guarded("AfterFrame", [&] { sys->AfterFrame(); });
    for (FrameHook* h : EngineInternal::SortedHooks()) detail::Guarded("Render", [&] { h->Render(); });  // 7
    Routines::Tick(Routines::Phase::EndOfFrame);                                   // 8
    for (FrameHook* h : EngineInternal::SortedHooks()) detail::Guarded("EndOfFrame", [&] { h->EndOfFrame(); });
    // Destruction waits until hooks and routines have finished with the frame, and comes before a
    // scene load.
    FlushDestroyed();
    SceneManager::ProcessPendingLoad();
    // Preferences reach the disk at most once a second of real time while they change.
    State& s = S();
    if (Prefs::IsDirty() && t.realTime - s.lastPrefsSave >= 1.0) {
        s.lastPrefsSave = t.realTime;
        Prefs::Save();
    }
}

void Engine::Frames(int count, float delta) {
    for (int i = 0; i < count; ++i) Frame(delta);
}

void Engine::RunFor(float seconds, float delta) {
    // Counts real time, which the time scale does not affect. The small allowance keeps rounding
    // from adding an extra frame.
    double end = Time::RealTime() + seconds - 1e-6;
    while (Time::RealTime() < end) Frame(delta);
}

void Engine::AddHook(FrameHook* hook) {
    auto& h = S().hooks;
    if (std::find(h.begin(), h.end(), hook) == h.end()) h.push_back(hook);
}

void Engine::RemoveHook(FrameHook* hook) { std::erase(S().hooks, hook); }

void Engine::Quit() {
    ForEachLive([](Component* c) { detail::Guarded("OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
    if (QuitHandler()) QuitHandler()();
    // Saves whatever the once-a-second limit in Frame may have held back.
    Prefs::Save();
}

std::function<void()>& Engine::QuitHandler() {
    static std::function<void()> handler;
    return handler;
}

void Engine::Reset() {
    // Scenes go first, while the queues and the live list still exist for the components being
    // torn down.
    SceneManager::Shutdown();
    Routines::Clear();
    State& s = S();
    s.startQueue.clear();
    s.destroyQueue.clear();
    s.destroyComponents.clear();
    s.timedDestroys.clear();
    s.calls.clear();
    // Clearing the flag on any component left over keeps its destructor from trying to leave the
    // emptied list.
    for (Component* c : s.live)
        if (c) c->live = false, c->liveSlot = -1;
    s.live.clear();
    s.holes = 0;
    s.lastPrefsSave = 0;
    Time::S() = Time::State{};
}

int Engine::LiveComponentCount() { return static_cast<int>(S().live.size() - S().holes); }

// Adds the component at the end, so one that is disabled and enabled again moves behind the others
// in update order. Start is queued only if it has not run yet.
void Engine::OnComponentEnabled(Component& c) {
    State& s = S();
    if (c.live) return;
    c.live = true;
    c.liveSlot = static_cast<int>(s.live.size());
    s.live.push_back(&c);
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        s.startQueue.emplace_back(&c);
    }
}

// Empties the slot instead of erasing it, so indexes held by a running pass stay valid; Compact
// closes the gap once no pass is active. Routines stop here, while delayed calls stay pending.
void Engine::OnComponentDisabled(Component& c) {
    State& s = S();
    if (!c.live) return;
    c.live = false;
    if (c.liveSlot >= 0 && static_cast<size_t>(c.liveSlot) < s.live.size() && s.live[static_cast<size_t>(c.liveSlot)] == &c) {
        s.live[static_cast<size_t>(c.liveSlot)] = nullptr;
        ++s.holes;
    }
    c.liveSlot = -1;
    c.startQueued = false;
    Routines::StopAll(c);
    Compact();
}

// The destroying flag also prevents duplicates: queueing an object twice, or a child after its
// parent, adds nothing.
void Engine::QueueDestroy(SceneObject& o) {
    if (o.destroying) return;
    EngineInternal::MarkDestroying(o);
    S().destroyQueue.emplace_back(&o);
}

void Engine::QueueDestroy(Component& c) {
    if (c.destroying) return;
    c.destroying = true;
    S().destroyComponents.emplace_back(&c);
}

void Engine::QueueDestroyAfter(SceneObject& o, float delay) {
    // Measured in game time, so the countdown stands still at time scale 0. The object is not
    // marked as being destroyed until the delay has passed.
    S().timedDestroys.push_back({Ref<SceneObject>(&o), Time::GameTime() + delay});
}

void Engine::ScheduleCall(Component& owner, std::string name, double due, float interval, std::function<void()> fn) {
    State& s = S();
    s.calls.push_back({Ref<Component>(&owner), std::move(name), due, interval, ++s.callSeq, std::move(fn)});
}

void Engine::CancelCalls(const Component& owner, const std::string* name) {
    // Compares handles, so an entry whose owner is gone is matched by identity without touching
    // the owner. A null name matches every call of the owner.
    for (auto& c : S().calls)
        if (c.owner.Id() == owner.Handle() && (!name || c.name == *name)) c.cancelled = true;
}

bool Engine::HasCalls(const Component& owner, const std::string* name) {
    for (auto& c : S().calls)
        if (!c.cancelled && c.owner.Id() == owner.Handle() && (!name || c.name == *name)) return true;
    return false;
}

void Engine::DestroyNow(SceneObject& o) {
    EngineInternal::MarkDestroying(o);
    EngineInternal::DestroyObjectNow(o);
}

void Engine::DestroyNow(Component& c) {
    c.destroying = true;
    EngineInternal::DestroyComponentNow(c);
}

void Engine::FlushDestroyed() {
    State& s = S();
    // OnDisable and OnDestroy may queue more destruction, which the next round handles; after 16
    // rounds the remainder waits for the next flush. Components go before objects, and a ref whose
    // target is already gone is skipped.
    for (int guard = 0; guard < 16 && (!s.destroyQueue.empty() || !s.destroyComponents.empty()); ++guard) {
        auto comps = std::move(s.destroyComponents);
        s.destroyComponents.clear();
        for (auto& ref : comps)
            if (Component* c = ref.Get()) EngineInternal::DestroyComponentNow(*c);
        auto objs = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& ref : objs)
            if (SceneObject* o = ref.Get()) EngineInternal::DestroyObjectNow(*o);
    }
}

}  // namespace engine
