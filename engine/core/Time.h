#pragma once
// The game's clocks. Game time and the frame delta are scaled by the time scale; real time is not. The physics
// step is a fixed 0.02 s run from an accumulator. Only the frame loop advances the clocks: nothing here reads the
// wall clock, so a test that drives frames with explicit deltas is fully repeatable.
// Threading: main thread only.

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  ///< seconds per physics step

    /// Seconds of game time since start (scaled). Inside a physics step: the time of that step.
    static double GameTime();
    /// Scaled delta of the current frame; inside a physics step the fixed step.
    static float DeltaTime();
    /// Unscaled delta of the current frame.
    static float UnscaledDeltaTime();
    /// Seconds of real time since start (never scaled).
    static double RealTime();
    /// The fixed physics step (0.02 s).
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    /// Game time of the last physics step.
    static double FixedTime();
    /// Frames run so far.
    static int64_t FrameCount();
    /// True while the engine runs physics-step callbacks.
    static bool InFixedStep();

    static float TimeScale();
    /// Sets the time scale (clamped to >= 0). At 0 no physics step runs and scaled waits stand still.
    static void SetTimeScale(float scale);

    /// Frames per second the executable aims for; -1 is "as fast as possible".
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Tolerance of time comparisons (waits, delayed calls), seconds: clocks add float deltas in double.
    static constexpr double kTimeEpsilon = 1e-5;
    /// True once the game clock reached `when`.
    static bool Reached(double when) { return GameTime() >= when - kTimeEpsilon; }

    /// Largest scaled delta a single frame may advance (longer frames are clipped), seconds.
    static constexpr float kMaxDeltaTime = 0.3333f;

private:
    friend class Engine;
    friend struct EngineInternal;
    struct State;
    static State& S();
};

}  // namespace engine
