#pragma once
// The device used in tests and when no sound card can be opened: it takes the frame's unscaled duration worth of
// sound each frame and keeps the last block, so tests can look at what was mixed.
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 44100) : rate(sampleRate > 0 ? sampleRate : 44100) {}

    int SampleRate() const override { return rate; }
    int FramesWanted(float unscaledDelta) override;
    void Submit(const float* samples, int frames) override;
    const char* Name() const override { return "null"; }

    /// The last block submitted (interleaved stereo).
    const std::vector<float>& LastBlock() const { return last; }
    /// Stereo frames submitted so far.
    int64_t FramesSubmitted() const { return total; }

private:
    int rate;
    double owed = 0;  // fractional frames carried to the next frame
    std::vector<float> last;
    int64_t total = 0;
};

}  // namespace engine
