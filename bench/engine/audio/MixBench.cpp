// Cost of the software mix: a frame (1/60 s at 44.1 kHz) of many looping sources, half of them 3-D.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"

namespace {

using namespace engine;

void BM_MixFrame(benchmark::State& state) {
    Engine::Reset();
    Audio::Reset();
    SceneManager::LoadNow("Bench", nullptr);
    std::vector<float> samples(22050);
    // Fills the clip with a ramp from -0.5 to 0.49 that repeats every 100 samples, so the mixer
    // works on a real signal and not on silence.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 100) / 100.0f - 0.5f;
    auto clip = std::make_shared<AudioClip>("loop", std::move(samples), 1, 22050);
    SceneObject::Create("Ears")->AddComponent<AudioListener>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* s = SceneObject::Create("Source")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        // Odd sources are fully spatial and even ones flat: 4 of each when n is 8.
        s->spatialBlend = i % 2 ? 1.0f : 0.0f;
        s->rolloffMode = AudioRolloffMode::Linear;
        s->maxDistance = 50;
        // Positions stay within about 7.2 units of the origin (x up to 6, z up to 4), far less
        // than the maxDistance of 50.
        s->GetTransform().SetPosition({static_cast<float>(i % 7), 0, static_cast<float>(i % 5)});
        s->Play();
    }
    // Calls the mixer directly instead of running an engine frame, so scene updates stay out of
    // the timing.
    for (auto _ : state) Audio::Mix(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Reset();
    Audio::Reset();
}
BENCHMARK(BM_MixFrame)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
