// Synthesises the game's short sounds (destruction crunches, steps, engine, jetpack, shots, beeps, an explosion,
// a click) from noise, filters, envelopes and sine sweeps, and writes them as 22050 Hz mono 16-bit WAV files.
// Every sound comes from a fixed seed, so running the tool again gives the same files.
//
//   make_sounds [out-dir]     (default: assets/sounds)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/core/Random.h"

namespace {

using engine::Random;
using engine::RandomState;

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.283185307f;
using Buffer = std::vector<float>;

int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
float TimeOf(int i) { return static_cast<float>(i) / kRate; }

/// One-pole low-pass filter.
class LowPass {
public:
    explicit LowPass(float cutoff) : a(1 - std::exp(-kTwoPi * cutoff / kRate)) {}
    float operator()(float x) { return y += a * (x - y); }

private:
    float a;
    float y = 0;
};

/// White noise from a seeded generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(Random::StateFromSeed(seed)) {}
    float operator()() { return Random::Range(state, -1.0f, 1.0f); }
    float Uniform() { return Random::Value(state); }

private:
    RandomState state;
};

/// Rises linearly over `attack`, then decays with time constant `decay` (seconds).
float Envelope(float t, float attack, float decay) {
    const float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-std::max(0.0f, t - attack) / decay);
}

/// Scales to a peak of `peak` and fades the last few milliseconds so no sound ends with a click.
void Finish(Buffer& b, float peak = 0.9f, float fadeOut = 0.005f) {
    float top = 0;
    for (float s : b) top = std::max(top, std::abs(s));
    if (top > 0)
        for (float& s : b) s *= peak / top;
    const int fade = std::min(static_cast<int>(b.size()), Frames(fadeOut));
    for (int i = 0; i < fade; ++i) b[b.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / fade;
}

/// Makes `b` (of n + f frames) loop seamlessly as n frames: its tail is cross-faded into its head.
Buffer Loop(const Buffer& b, int n) {
    const int f = static_cast<int>(b.size()) - n;
    Buffer out(b.begin(), b.begin() + n);
    for (int i = 0; i < f; ++i) {
        const float w = static_cast<float>(i) / f;
        out[static_cast<size_t>(i)] = b[static_cast<size_t>(i)] * w + b[static_cast<size_t>(n + i)] * (1 - w);
    }
    return out;
}

/// A crunch of breaking voxels: a filtered noise body, crackles that thin out, and a low thump.
Buffer Destruction(uint32_t seed, float seconds, float cutoff, float decay, float thumpHz) {
    Noise noise(seed);
    LowPass body(cutoff), grit(4000), thump(200);
    Buffer b(static_cast<size_t>(Frames(seconds)));
    float crackle = 0, crackleDecay = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        const float n = noise();
        if (noise.Uniform() < 0.004f * std::exp(-t / (decay * 1.5f))) {
            crackle = 0.6f + 0.4f * noise.Uniform();
            crackleDecay = 0.004f + 0.01f * noise.Uniform();
        }
        crackle *= std::exp(-1.0f / (crackleDecay * kRate + 1));
        const float sharp = n - grit(n);
        const float low = std::sin(kTwoPi * thumpHz * t * (1 - 0.3f * t)) * Envelope(t, 0.002f, 0.06f);
        b[static_cast<size_t>(i)] = body(n) * 2.5f * Envelope(t, 0.003f, decay) + sharp * crackle * 0.8f + low * 0.6f +
                                    thump(n) * 1.5f * Envelope(t, 0.001f, 0.03f);
    }
    Finish(b);
    return b;
}

/// A footstep: a soft thud with a little grit.
Buffer Step(uint32_t seed, float cutoff, float thumpHz) {
    Noise noise(seed);
    LowPass body(cutoff), top(3000);
    Buffer b(static_cast<size_t>(Frames(0.18f)));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        const float n = noise();
        b[static_cast<size_t>(i)] = body(n) * 3 * Envelope(t, 0.004f, 0.035f) +
                                    std::sin(kTwoPi * thumpHz * t) * 0.5f * Envelope(t, 0.002f, 0.04f) +
                                    (n - top(n)) * 0.08f * Envelope(t, 0.001f, 0.015f);
    }
    Finish(b, 0.7f);
    return b;
}

/// An idling engine: a buzzy 49 Hz tone (450 frames a period, so a second holds whole periods) pulsed at the
/// firing rate, over filtered noise.
Buffer Engine() {
    Noise noise(7);
    LowPass rumble(300);
    const int n = kRate;
    Buffer b(static_cast<size_t>(n + Frames(0.05f)));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        float tone = 0;
        for (int k = 1; k <= 8; ++k) tone += std::sin(kTwoPi * 49.0f * k * t) / k;
        const float pulse = 0.65f + 0.35f * std::sin(kTwoPi * 98.0f * t);
        b[static_cast<size_t>(i)] = tone * pulse * 0.5f + rumble(noise()) * 1.2f;
    }
    Buffer out = Loop(b, n);
    Finish(out, 0.8f, 0);
    return out;
}

/// A jetpack's roar: band-limited noise over a rumble, with a slow flutter (7 Hz, whole cycles in a second).
Buffer Jetpack() {
    Noise noise(11);
    LowPass high(2500), low(350), rumble(120);
    const int n = kRate;
    Buffer b(static_cast<size_t>(n + Frames(0.08f)));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        const float x = noise();
        const float band = high(x) - low(x);
        const float flutter = 0.8f + 0.2f * std::sin(kTwoPi * 7.0f * t);
        b[static_cast<size_t>(i)] = (band * 1.5f + rumble(x) * 3.0f) * flutter;
    }
    Buffer out = Loop(b, n);
    Finish(out, 0.8f, 0);
    return out;
}

/// A gunshot: a sharp crack, a noisy body and a falling low tone.
Buffer Shot() {
    Noise noise(23);
    LowPass body(1200), crackFilter(5000);
    Buffer b(static_cast<size_t>(Frames(0.35f)));
    float phase = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        const float x = noise();
        const float hz = 60 + 120 * std::exp(-t / 0.05f);
        phase += kTwoPi * hz / kRate;
        b[static_cast<size_t>(i)] = (x - crackFilter(x)) * 1.2f * Envelope(t, 0.0005f, 0.02f) +
                                    body(x) * 2.5f * Envelope(t, 0.001f, 0.08f) +
                                    std::sin(phase) * 0.7f * Envelope(t, 0.001f, 0.06f);
    }
    Finish(b);
    return b;
}

/// A short electronic beep.
Buffer Beep() {
    Buffer b(static_cast<size_t>(Frames(0.15f)));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        const float edge = std::min({1.0f, t / 0.008f, (0.15f - t) / 0.008f});
        b[static_cast<size_t>(i)] = std::sin(kTwoPi * 1000.0f * t) * std::max(0.0f, edge);
    }
    Finish(b, 0.6f, 0);
    return b;
}

/// A big blast: a long low noise roar, a sub-bass sweep and early debris crackle.
Buffer Explosion() {
    Noise noise(31);
    LowPass roar(600), deep(90), debris(3500);
    Buffer b(static_cast<size_t>(Frames(1.3f)));
    float phase = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        const float x = noise();
        phase += kTwoPi * (30 + 40 * std::exp(-t / 0.3f)) / kRate;
        const float crackle = noise.Uniform() < 0.01f * std::exp(-t / 0.3f) ? 1.0f : 0.0f;
        b[static_cast<size_t>(i)] = roar(x) * 3 * Envelope(t, 0.01f, 0.4f) + deep(x) * 6 * Envelope(t, 0.02f, 0.5f) +
                                    std::sin(phase) * 0.6f * Envelope(t, 0.005f, 0.45f) +
                                    (x - debris(x)) * crackle * 2;
    }
    Finish(b);
    return b;
}

/// A UI click.
Buffer Click() {
    Noise noise(43);
    Buffer b(static_cast<size_t>(Frames(0.03f)));
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = TimeOf(i);
        b[static_cast<size_t>(i)] = (std::sin(kTwoPi * 2000.0f * t) * 0.7f + noise() * 0.3f) * Envelope(t, 0.0005f, 0.005f);
    }
    Finish(b, 0.6f, 0.003f);
    return b;
}

bool Save(const std::filesystem::path& folder, const std::string& name, const Buffer& b) {
    engine::WavFile::Data d;
    d.channels = 1;
    d.sampleRate = kRate;
    d.samples.resize(b.size());
    std::transform(b.begin(), b.end(), d.samples.begin(), [](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    const std::string path = (folder / (name + ".wav")).string();
    std::string error;
    if (!engine::WavFile::Write(path, d, error)) {
        std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
        return false;
    }
    std::printf("%s  %.2f s  %zu bytes\n", path.c_str(), static_cast<double>(b.size()) / kRate,
                static_cast<size_t>(std::filesystem::file_size(path)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<std::pair<std::string, std::function<Buffer()>>> sounds = {
        {"Destruction1", [] { return Destruction(101, 0.6f, 900, 0.15f, 70); }},
        {"Destruction2", [] { return Destruction(202, 0.7f, 1400, 0.2f, 85); }},
        {"Destruction3", [] { return Destruction(303, 0.8f, 650, 0.25f, 60); }},
        {"Step1", [] { return Step(401, 420, 95); }},
        {"Step2", [] { return Step(402, 560, 115); }},
        {"Engine", Engine},
        {"Jetpack", Jetpack},
        {"Shot", Shot},
        {"Beep", Beep},
        {"Explosion", Explosion},
        {"Click", Click},
    };
    bool ok = true;
    for (const auto& [name, make] : sounds) ok = Save(folder, name, make()) && ok;
    return ok ? 0 : 1;
}
