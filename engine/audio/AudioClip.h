#pragma once
// A sound: mono or stereo samples at a sample rate. Clips are shared assets (std::shared_ptr): sources and copies
// of components point at the same clip. Loaded from WAV files in the application package, or made in code.
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// A clip of interleaved `samples` (in [-1, 1]) with `channels` (1 or 2) at `frequency` frames per second.
    AudioClip(std::string clipName, std::vector<float> samples, int channels, int frequency);

    /// The outcome of loading a clip.
    struct LoadResult {
        std::shared_ptr<AudioClip> clip;  ///< null on failure
        std::string error;
        explicit operator bool() const { return clip != nullptr; }
    };

    /// Loads a WAV file (see WavFile); the clip is named after the file without its folder and extension.
    [[nodiscard]] static LoadResult LoadWav(const std::string& path);
    /// The clip "sounds/<name>.wav" of the application package, loaded once and shared; null (logged) when it
    /// cannot be loaded.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromAssets(std::string_view name);
    /// Forgets the clips FromAssets loaded (tests).
    static void ClearCache();

    std::string name;

    int Channels() const { return channels; }
    /// Frames per second.
    int Frequency() const { return frequency; }
    /// Sample frames (one sample per channel each).
    int64_t FrameCount() const { return static_cast<int64_t>(samples.size()) / channels; }
    /// Seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(frequency); }
    /// Interleaved samples in [-1, 1].
    const std::vector<float>& Samples() const { return samples; }

private:
    std::vector<float> samples;
    int channels = 1;
    int frequency = 22050;
};

}  // namespace engine
