/*
 * Simulates particles on the CPU. Each update first ages, moves and compacts the live particles,
 * then emits new ones from bursts and the rate, so a newborn is not aged until the next step.
 * Play, Stop and the cycle clock only control emission; live particles keep moving after it ends.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Successive calls give different seeds, so systems without a seed of their own do not emit
// identical patterns.
uint32_t NextSeed() {
    static uint32_t next = 0x5eed;
    return next++;
}
}  // namespace

ParticleSystem::~ParticleSystem() { ActiveList<ParticleSystem>::Remove(slot); }

void ParticleSystem::OnEnable() {
    ActiveList<ParticleSystem>::Add(*this, slot);
    // The flag is never reset here, so disabling and enabling again does not restart the system.
    if (playOnAwake && !awakePlayed) {
        awakePlayed = true;
        Play();
    }
}

void ParticleSystem::OnDisable() { ActiveList<ParticleSystem>::Remove(slot); }

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
    // Four zero words mark an unseeded generator. A later Play continues the random sequence
    // instead of repeating it.
    if (random->s[0] == 0 && random->s[1] == 0 && random->s[2] == 0 && random->s[3] == 0)
        *random = Random::StateFromSeed(randomSeed ? randomSeed : NextSeed());
    particles->reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    // Playing while already emitting keeps the cycle position; only a stopped system starts again
    // from 0.
    if (!emitting) {
        cycleTime = 0;
        emitCarry = 0;
    }
    emitting = true;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { particles->clear(); }

void ParticleSystem::Emit(int count) {
    // Emit may run before any Play, so it seeds too.
    if (random->s[0] == 0 && random->s[1] == 0 && random->s[2] == 0 && random->s[3] == 0)
        *random = Random::StateFromSeed(randomSeed ? randomSeed : NextSeed());
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed.
    if (static_cast<int>(particles->size()) >= maxParticles) return;
    // A direction inside the cone: uniform angle around the axis, tilt up to the cone angle.
    const float around = Random::Range(*random, 0.0f, 360.0f) * kDeg2Rad;
    const float tilt = Random::Range(*random, 0.0f, std::clamp(coneAngle, 0.0f, 90.0f)) * kDeg2Rad;
    const Vector3 local(std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt));
    const Transform& t = GetTransform();
    Particle p;
    p.position = t.Position();
    p.velocity = t.Rotation() * local * startSpeed;
    // The floor keeps the age / lifetime division in Simulate away from zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles->push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    std::vector<Particle>& live = *particles;
    const Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    // Survivors are copied down over expired entries, keeping their order; w never passes r, so no
    // unread particle is overwritten.
    size_t w = 0;
    for (size_t r = 0; r < live.size(); ++r) {
        Particle p = live[r];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float left = 1.0f - p.age / p.lifetime;
        // Alpha is full until a third of the life is left: at age 4 of 5, left is 0.2 and alpha is
        // 0.6 of the start value.
        p.color.a = startColor.a * std::min(1.0f, left * 3.0f);
        live[w++] = p;
    }
    live.resize(w);
    if (!emitting) return;
    const float before = cycleTime;
    cycleTime += dt;
    for (const ParticleBurst& b : bursts)
        if (b.time >= before && b.time < cycleTime) Emit(b.count);
    // The fraction is carried between steps: at 10 per second and 0.016 s steps, each adds 0.16,
    // so the seventh reaches 1.12, emits one and keeps 0.12.
    emitCarry += rateOverTime * dt;
    const int n = static_cast<int>(emitCarry);
    emitCarry -= static_cast<float>(n);
    Emit(n);
    if (cycleTime >= duration) {
        // The minimum divisor matters for a zero duration, where fmod would return NaN.
        if (looping) cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
        else emitting = false;
    }
}

}  // namespace engine
