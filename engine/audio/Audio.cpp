/*
 * Keeps the single audio state and mixes all active sources into one stereo buffer for the current
 * device. The first call to S() creates the state and registers the hook, which then calls Mix in
 * the input phase. Sources and listeners put themselves on the lists and must take themselves off
 * before they are destroyed.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

/// Mixes before the other input hooks, so that the frame's sound reflects the state at its start.
class AudioHook final : public FrameHook {
public:
    void Input() override { Audio::Mix(Time::UnscaledDeltaTime()); }
    int Order() const override { return -1000; }
};

struct State {
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    // These lists hold plain pointers that own nothing. pausedByAll holds Refs instead, because a
    // source may be deleted while it is held.
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::vector<Ref<AudioSource>> pausedByAll;
    std::vector<float> buffer;
    float listenerVolume = 1;
    AudioHook hook;
};

State& S() {
    // The state is never deleted, so the hook pointer given to Engine stays valid until the
    // process ends.
    static State* s = [] {
        auto* state = new State();
        Engine::AddHook(&state->hook);
        return state;
    }();
    return *s;
}

}  // namespace

AudioDevice& Audio::Device() { return *S().device; }

// The device pointer is never null, so Mix can use it unchecked. References obtained from Device()
// end with the old device.
void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    S().device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

bool Audio::UseSdlDevice() {
    std::string error;
    auto device = SdlAudioDevice::Open({}, error);
    if (!device) {
        Log::Warning("Audio: no sound output ({0}); sounds play silently", error);
        return false;
    }
    Log::Info("Audio: SDL output at {0} Hz", device->SampleRate());
    SetDevice(std::move(device));
    return true;
}

// Sources already paused do not count as playing, so they are not recorded, and a second call adds
// no duplicates.
void Audio::PauseAll() {
    State& s = S();
    for (AudioSource* src : s.sources)
        if (src->IsPlaying()) {
            src->Pause();
            s.pausedByAll.emplace_back(src);
        }
}

void Audio::ResumeAll() {
    State& s = S();
    auto held = std::move(s.pausedByAll);
    s.pausedByAll.clear();
    // A source that was stopped or resumed by hand in the meantime is no longer paused and is left
    // alone.
    for (auto& ref : held)
        if (AudioSource* src = ref.Get(); src && src->IsPaused()) src->UnPause();
}

int Audio::PausedByPauseAll() {
    int n = 0;
    for (auto& ref : S().pausedByAll) n += ref.Get() != nullptr;
    return n;
}

void Audio::Mix(float unscaledDelta) {
    State& s = S();
    const int frames = s.device->FramesWanted(unscaledDelta);
    if (frames <= 0) return;
    // Two floats per frame, so 800 frames need 1600. The buffer must be zeroed because sources add
    // to what is there.
    s.buffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
    AudioSource::MixContext ctx;
    ctx.sampleRate = s.device->SampleRate();
    ctx.listenerVolume = s.listenerVolume;
    if (AudioListener* l = Listener()) {
        ctx.hasListener = true;
        ctx.listenerPosition = l->GetTransform().Position();
        ctx.listenerRight = l->GetTransform().Right();
    }
    for (AudioSource* src : s.sources) src->Mix(s.buffer.data(), frames, ctx);
    s.device->Submit(s.buffer.data(), frames);
}

// The source and listener lists stay, since the components still count themselves as registered.
void Audio::Reset() {
    State& s = S();
    s.device = std::make_unique<NullAudioDevice>();
    s.pausedByAll.clear();
    s.listenerVolume = 1;
}

const std::vector<AudioSource*>& Audio::Sources() { return S().sources; }

AudioListener* Audio::Listener() {
    auto& l = S().listeners;
    // When the first listener leaves, the next oldest takes over.
    return l.empty() ? nullptr : l.front();
}

void Audio::Add(AudioSource& source) { S().sources.push_back(&source); }
void Audio::Remove(AudioSource& source) { std::erase(S().sources, &source); }
void Audio::Add(AudioListener& listener) { S().listeners.push_back(&listener); }
void Audio::Remove(AudioListener& listener) { std::erase(S().listeners, &listener); }
float& Audio::ListenerVolume() { return S().listenerVolume; }

}  // namespace engine
