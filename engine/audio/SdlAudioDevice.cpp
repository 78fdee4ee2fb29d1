/*
 * Feeds 16-bit stereo to SDL's queue from the calling thread. Open sets the queue target from the
 * latency, FramesWanted reports how far the queue is below it, and Submit converts and queues a
 * block. The destructor undoes what Open acquired.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kBytesPerFrame = 4;  // two 16-bit channels
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const Settings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = settings.frequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
    if (id == 0) {
        error = SDL_GetError();
        // Balances the successful init above, since SDL counts subsystem users.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    d->device = id;
    // No format changes were allowed in the open call, so the queue runs at the requested rate.
    d->rate = want.freq;
    // For example, 0.08 s at 44100 Hz gives 3528 frames; very small latencies still keep 256.
    d->target = std::max(256, static_cast<int>(std::lround(settings.latency * static_cast<float>(want.freq))));
    // SDL opens devices paused, so without this the queue would never drain.
    SDL_PauseAudioDevice(id, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device == 0) return;
    SDL_ClearQueuedAudio(device);
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::QueuedFrames() const { return static_cast<int>(SDL_GetQueuedAudioSize(device) / kBytesPerFrame); }

int SdlAudioDevice::FramesWanted(float /*unscaledDelta*/) { return std::max(0, target - QueuedFrames()); }

void SdlAudioDevice::Submit(const float* samples, int frames) {
    const size_t n = static_cast<size_t>(frames) * 2;
    pcm.resize(n);
    for (size_t i = 0; i < n; ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    if (SDL_QueueAudio(device, pcm.data(), static_cast<Uint32>(n * sizeof(int16_t))) != 0) {
        // A full or lost device drops this block; playback state has advanced as if it played.
        SDL_ClearError();
    }
}

}  // namespace engine
