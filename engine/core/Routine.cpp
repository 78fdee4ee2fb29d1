/*
 * Runs coroutines in slices. Start takes the coroutine out of its Routine, wraps it in an Entry
 * and resumes it up to its first suspension. The await leaves a RoutineWait in the promise, which
 * Tick hands to Due to decide when to resume again. An ended routine loses its coroutine and its
 * byId slot at once, but its Entry stays until Prune, so stopping routines during a pass doesn't
 * shift the entries being walked.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using Handle = std::coroutine_handle<Routine::promise_type>;

struct Entry {
    uint64_t id;
    Ref<Component> owner;
    Handle coro;
    bool running = false;  // inside resume()
    bool stopped = false;
    bool finished = false;
};

struct Scheduler {
    // Held by pointer because byId and Resume keep Entry addresses while a resumed routine may
    // start others and grow the vector.
    std::vector<std::unique_ptr<Entry>> entries;  // start order
    std::unordered_map<uint64_t, Entry*> byId;
    uint64_t nextId = 0;
    bool dirty = false;

    // Destroys the coroutine and its locals. It must be suspended at this point, so callers check
    // running first.
    void Release(Entry& e) {
        if (e.coro) {
            e.coro.destroy();
            e.coro = {};
        }
        e.finished = true;
        byId.erase(e.id);
        dirty = true;
    }

    void Resume(Entry& e) {
        e.running = true;
        // An awaitable that sets no wait leaves Kind::None, which is due on a Frame pass, instead
        // of repeating the previous wait.
        e.coro.promise().wait = {};
        e.coro.resume();
        e.running = false;
        // A routine that stopped itself during the segment is only marked stopped; it is destroyed
        // here, once resume() has returned.
        if (e.coro.done() || e.stopped) Release(e);
    }

    void Prune() {
        if (!dirty) return;
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->finished; });
        dirty = false;
    }
};

Scheduler& S() {
    static Scheduler* s = new Scheduler();
    return *s;
}

bool Due(const RoutineWait& w, Routines::Phase phase) {
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::FixedStep: return phase == Routines::Phase::FixedStep;
        case K::EndOfFrame: return phase == Routines::Phase::EndOfFrame;
        default: break;
    }
    if (phase != Routines::Phase::Frame) return false;
    if (Time::FrameCount() <= w.frame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case K::None:
        case K::Frame: return true;
        case K::Seconds: return Time::Reached(w.until);
        case K::RealSeconds: return Time::RealTime() >= w.until - Time::kTimeEpsilon;
        case K::Until: return !w.condition || w.condition();
        // Awaiting a handle leaves frame at 0, so the waiter can resume in the same pass in which
        // the awaited routine ended if it comes later in entries, otherwise on the next Frame
        // pass.
        case K::Routine: return !Routines::IsRunning(RoutineHandle(w.routine));
        default: return false;
    }
}

RoutineAwait Make(RoutineWait::Kind kind, double until = 0) {
    RoutineAwait a;
    a.wait.kind = kind;
    a.wait.until = until;
    // Taken when the awaitable is made: with frame 10 stored, even WaitForSeconds(0) is first
    // considered in frame 11.
    a.wait.frame = Time::FrameCount();
    return a;
}

}  // namespace

// Returning normally sends the coroutine to its final suspension, so Resume sees done() and
// releases it.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in routine: {0}", e.what());
    } catch (...) {
        Log::Error("Exception in routine");
    }
}

RoutineHandle Routine::promise_type::await_transform(Routine&& nested) {
    RoutineHandle h;
    // Start runs the nested routine's first segment here. If it ends there, or the start is
    // refused, the handle isn't running and the caller continues without suspending.
    if (owner) h = Routines::Start(*owner, std::move(nested));
    return h;  // awaiting the handle suspends only while the nested routine runs
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const { return Routines::IsRunning(*this); }

RoutineAwait WaitForSeconds(float seconds) { return Make(RoutineWait::Kind::Seconds, Time::GameTime() + seconds); }
RoutineAwait WaitForSecondsRealtime(float seconds) {
    return Make(RoutineWait::Kind::RealSeconds, Time::RealTime() + seconds);
}
RoutineAwait NextFrame() { return Make(RoutineWait::Kind::Frame); }
RoutineAwait WaitForFixedUpdate() { return Make(RoutineWait::Kind::FixedStep); }
RoutineAwait WaitForEndOfFrame() { return Make(RoutineWait::Kind::EndOfFrame); }
RoutineAwait WaitUntil(std::function<bool()> condition) {
    RoutineAwait a = Make(RoutineWait::Kind::Until);
    a.wait.condition = std::move(condition);
    return a;
}
RoutineAwait WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    // Takes ownership from the Routine, whose destructor then does nothing; hence the explicit
    // destroy when the start is refused.
    Handle h = routine.Release();
    if (!h) return {};
    Scheduler& s = S();
    if (!owner.IsActiveAndEnabled()) {
        Log::Warning("Routine couldn't be started because the component is not active and enabled");
        h.destroy();
        return {};
    }
    auto e = std::make_unique<Entry>();
    // Ids start at 1, leaving 0 for the empty handle.
    e->id = ++s.nextId;
    e->owner = Ref<Component>(&owner);
    e->coro = h;
    h.promise().id = e->id;
    // Set before the first Resume, because a nested co_await in the first segment already reads
    // owner.
    h.promise().owner = &owner;
    Entry* raw = e.get();
    s.entries.push_back(std::move(e));
    s.byId[raw->id] = raw;
    RoutineHandle handle(raw->id);
    s.Resume(*raw);  // the first segment runs at once
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    Scheduler& s = S();
    auto it = s.byId.find(handle.Id());
    if (it == s.byId.end()) return;
    Entry& e = *it->second;
    e.stopped = true;
    if (!e.running) s.Release(e);
}

void Routines::StopAll(const Component& owner) {
    Scheduler& s = S();
    for (auto& e : s.entries) {
        // Compares ids without resolving the Ref, so the match doesn't depend on the owner still
        // being resolvable.
        if (e->finished || e->owner.Id() != owner.Handle()) continue;
        e->stopped = true;
        if (!e->running) s.Release(*e);
    }
}

bool Routines::IsRunning(RoutineHandle handle) {
    auto& m = S().byId;
    auto it = m.find(handle.Id());
    return it != m.end() && !it->second->stopped;
}

void Routines::Tick(Phase phase) {
    Scheduler& s = S();
    // Routines started during this pass lie beyond n and wait for a later one; their first segment
    // has already run in Start.
    size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = s.entries[i].get();
        if (e->finished || e->running) continue;
        if (!e->owner) {
            s.Release(*e);
            continue;
        }
        if (Due(e->coro.promise().wait, phase)) s.Resume(*e);
    }
    s.Prune();
}

int Routines::Count() { return static_cast<int>(S().byId.size()); }

void Routines::Clear() {
    Scheduler& s = S();
    for (auto& e : s.entries)
        if (!e->finished && !e->running) s.Release(*e);
    s.Prune();
}

}  // namespace engine
