#pragma once
// The frame loop. Order within one frame:
//   1. Start of every component that became active and enabled and has not started.
//   2. Each physics step (0 to n, from an accumulator of the scaled delta, 0.02 s each): FixedUpdate callbacks,
//      routines waiting for a step, then each scene system's PhysicsStep (simulation, then trigger and collision
//      messages).
//   3. Input and UI events (frame hooks).
//   4. Update callbacks.
//   5. Routines waiting a frame, seconds or a condition; delayed calls and delayed destruction that are due.
//   6. LateUpdate callbacks, then each scene system's AfterFrame.
//   7. Rendering (frame hooks).
//   8. Routines waiting for the end of the frame; deferred destruction takes effect; a queued scene load runs.
// Callbacks reach components in the order they became enabled.
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
class SceneObject;

/// Services outside any scene (input, UI, audio, rendering) plug into the loop with a hook.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    /// Step 3: read input, deliver UI events.
    virtual void Input() {}
    /// Step 7: draw.
    virtual void Render() {}
    /// Step 8, before deferred destruction.
    virtual void EndOfFrame() {}
    /// Order among hooks: lower runs first.
    virtual int Order() const { return 0; }
};

class Engine {
public:
    /// Runs one frame with a scaled delta of `delta` * time scale. `realDelta` advances real time (defaults to
    /// `delta`).
    static void Frame(float delta, float realDelta = -1);
    /// Runs `count` frames of `delta` each.
    static void Frames(int count, float delta);
    /// Runs frames of `delta` until `seconds` of real time passed.
    static void RunFor(float seconds, float delta = 1.0f / 60);

    static void AddHook(FrameHook* hook);
    static void RemoveHook(FrameHook* hook);

    /// Calls OnApplicationQuit on every live component, then the quit handler, then saves the preferences.
    static void Quit();
    static std::function<void()>& QuitHandler();
    /// Forgets everything: scenes, routines, delayed calls, clocks (tests).
    static void Reset();

    /// Components currently receiving callbacks.
    static int LiveComponentCount();

    // Called by the object model.
    static void OnComponentEnabled(Component& c);
    static void OnComponentDisabled(Component& c);
    static void QueueDestroy(SceneObject& o);
    static void QueueDestroy(Component& c);
    static void QueueDestroyAfter(SceneObject& o, float delay);
    static void ScheduleCall(Component& owner, std::string name, double due, float interval, std::function<void()> fn);
    static void CancelCalls(const Component& owner, const std::string* name);
    static bool HasCalls(const Component& owner, const std::string* name);
    /// Deletes everything queued for deferred destruction now.
    static void FlushDestroyed();
    /// Deletes this object (and its children) or this component now; other queued destruction waits for the end
    /// of the frame.
    static void DestroyNow(SceneObject& o);
    static void DestroyNow(Component& c);
};

}  // namespace engine
