/*
 * Converts WAV files to float clips and shares those loaded by asset name through a cache.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {
// The transparent comparison lets FromAssets search with a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}
}  // namespace

AudioClip::AudioClip(std::string clipName, std::vector<float> data, int channelCount, int rate)
    : name(std::move(clipName)), samples(std::move(data)), channels(std::clamp(channelCount, 1, 2)),
      frequency(std::max(1, rate)) {
    // Cuts an incomplete last frame: 5 stereo samples become 4. MixVoice relies on whole frames.
    samples.resize(samples.size() / static_cast<size_t>(channels) * static_cast<size_t>(channels));
}

AudioClip::LoadResult AudioClip::LoadWav(const std::string& path) {
    WavFile::Data data;
    LoadResult result;
    if (!WavFile::Read(path, data, result.error)) return result;
    std::vector<float> samples(data.samples.size());
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below 1.
    std::transform(data.samples.begin(), data.samples.end(), samples.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    result.clip = std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples),
                                              data.channels, data.sampleRate);
    return result;
}

std::shared_ptr<AudioClip> AudioClip::FromAssets(std::string_view clipName) {
    auto& cache = Cache();
    if (auto it = cache.find(clipName); it != cache.end()) return it->second;
    LoadResult r = LoadWav(Paths::Asset("sounds/" + std::string(clipName) + ".wav"));
    // Failures are not cached, so a later call tries the file again.
    if (!r) {
        Log::Error("Audio clip '{0}' not loaded: {1}", clipName, r.error);
        return nullptr;
    }
    cache.emplace(std::string(clipName), r.clip);
    return r.clip;
}

// Clips held elsewhere live on, but the next FromAssets call loads a separate copy.
void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
