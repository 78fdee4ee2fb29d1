#pragma once
// Sound output through SDL2's audio device: 16-bit stereo, fed from the main thread with SDL's queue (no audio
// callback, so no mixing state is shared with SDL's thread). Each frame the mixer tops the queue up to the
// latency target; a frame longer than the target leaves a gap of silence.
// Threading: main thread only (SDL plays the queue on its own thread).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    /// How to open the device.
    struct Settings {
        int frequency = 44100;  ///< frames per second
        float latency = 0.08f;  ///< seconds of sound kept queued ahead
    };

    /// Opens the default output device; null (with `error` set) when SDL has none.
    [[nodiscard]] static std::unique_ptr<SdlAudioDevice> Open(const Settings& settings, std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int SampleRate() const override { return rate; }
    int FramesWanted(float unscaledDelta) override;
    void Submit(const float* samples, int frames) override;
    const char* Name() const override { return "SDL"; }

    /// Frames waiting in SDL's queue.
    int QueuedFrames() const;
    /// The queue's target, frames.
    int TargetFrames() const { return target; }

private:
    SdlAudioDevice() = default;
    uint32_t device = 0;
    int rate = 44100;
    int target = 0;
    std::vector<int16_t> pcm;
};

}  // namespace engine
