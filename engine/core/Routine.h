#pragma once
// Resumable routines: C++20 coroutines owned by a component.
//
//   Routine Blink(Renderer* r) {
//       for (;;) { r->enabled = !r->enabled; co_await WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink(renderer));
//
// The first segment runs inside StartCoroutine. Waits: game seconds (stand still at time scale 0; a 0 s wait
// resumes on the next frame), real seconds, one frame, one physics step, the end of the frame, a condition, or
// another routine's end (also when that routine is stopped). `co_await OtherRoutine()` runs a nested routine on the
// same owner and waits for it. A routine stops when its owner is destroyed, deactivated or disabled, or when
// stopped by handle; a stopped routine's locals are destroyed at once (or right after its current segment).
// An exception escaping a routine is logged and ends that routine.
// Threading: main thread only.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Component;

/// Where a suspended routine waits.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, Routine };
    Kind kind = Kind::None;
    double until = 0;             ///< seconds (game or real clock)
    int64_t frame = 0;            ///< frame in which the wait began
    std::function<bool()> condition; ///< for Kind::Until
    uint64_t routine = 0;         ///< awaited routine for Kind::Routine
};

/// Identifies a started routine. Awaiting a handle waits for that routine's end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t routineId) : id(routineId) {}
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    uint64_t Id() const { return id; }
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

    bool await_ready() const noexcept { return !IsRunning(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        RoutineWait& w = h.promise().wait;
        w = {};
        w.kind = RoutineWait::Kind::Routine;
        w.routine = id;
    }
    void await_resume() const noexcept {}

private:
    uint64_t id = 0;
};

/// A coroutine's return object. Hand it to Component::StartCoroutine.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        uint64_t id = 0;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        /// `co_await Nested()`: runs the nested routine on the same owner and waits for its end.
        RoutineHandle await_transform(Routine&& nested);
        template <class A>
        A&& await_transform(A&& awaitable) noexcept { return static_cast<A&&>(awaitable); }
    };

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over (to the scheduler).
    std::coroutine_handle<promise_type> Release() {
        auto h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

/// The awaitable the wait functions return.
struct RoutineAwait {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled).
RoutineAwait WaitForSeconds(float seconds);
/// Waits `seconds` of real time (not scaled).
RoutineAwait WaitForSecondsRealtime(float seconds);
/// Waits until the next frame's routine pass.
RoutineAwait NextFrame();
/// Waits for the next physics step (after its step callbacks, before the simulation).
RoutineAwait WaitForFixedUpdate();
/// Waits for the end of the current frame (after rendering).
RoutineAwait WaitForEndOfFrame();
/// Waits until `condition` holds; it is tested once per frame, after the frame callbacks.
RoutineAwait WaitUntil(std::function<bool()> condition);
/// Waits while `condition` holds.
RoutineAwait WaitWhile(std::function<bool()> condition);

/// The scheduler behind Component::StartCoroutine. The frame loop drives it.
class Routines {
public:
    enum class Phase { FixedStep, Frame, EndOfFrame };

    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component& owner);
    static bool IsRunning(RoutineHandle handle);
    /// Resumes every routine whose wait for `phase` is over.
    static void Tick(Phase phase);
    /// Number of live routines.
    static int Count();
    /// Destroys every routine (scene reset in tests, application quit).
    static void Clear();
};

}  // namespace engine
