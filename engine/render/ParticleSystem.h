#pragma once
// A simple particle system: particles leave the object in a cone around its forward axis at a rate per second
// (plus bursts), live `startLifetime` seconds, fall with `gravityModifier` and are drawn as camera-facing quads
// of `startSize` in `startColor` (alpha fading out over the last third of their life), with its material or an
// unlit blended one. Time is the scaled frame time.
// Playing: Play starts emitting (and, when not looping, stops after `duration`). Stop ends emission; with
// StopBehavior::StopEmitting the live particles finish their lives and IsPlaying stays true until the last one
// dies; StopEmittingAndClear removes them at once. `playOnAwake` plays at the first enable.
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Renderer.h"

namespace engine {

/// What Stop does with live particles.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

/// One live particle.
struct Particle {
    Vector3 position;  ///< metres, world space
    Vector3 velocity;  ///< metres per second
    float age = 0;     ///< seconds
    float lifetime = 1;///< seconds
    float size = 1;    ///< metres
    Color color;
};

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;  ///< seconds
    int count = 10;
};

class ParticleSystem : public Behaviour<ParticleSystem, Renderer> {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;
    ~ParticleSystem() override;

    float duration = 5.0f;        ///< seconds per cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;   ///< seconds
    float startSpeed = 5.0f;      ///< metres per second
    float startSize = 1.0f;       ///< metres
    Color startColor = Color::white;
    float gravityModifier = 0.0f; ///< times 9.81 m/s^2 downward
    int maxParticles = 1000;
    float rateOverTime = 10.0f;   ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25.0f;      ///< degrees from the forward axis
    uint32_t randomSeed = 0;      ///< 0: a seed of its own per system

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Emitting, or stopped with particles still alive.
    bool IsPlaying() const { return emitting || !Live().empty(); }
    bool IsEmitting() const { return emitting; }
    bool IsStopped() const { return !IsPlaying(); }
    int ParticleCount() const { return static_cast<int>(Live().size()); }
    const std::vector<Particle>& Live() const { return *particles; }

    /// Advances emission and particles by `dt` seconds (Update does this with the frame delta).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    ListSlot slot;  ///< place in ActiveList<ParticleSystem>

private:
    void EmitOne();
    RuntimeOnly<std::vector<Particle>> particles;
    RuntimeOnly<RandomState> random;
    bool emitting = false;
    bool awakePlayed = false;
    float cycleTime = 0;     // seconds into the current cycle
    float emitCarry = 0;     // fractional particles owed by the rate
};

}  // namespace engine
