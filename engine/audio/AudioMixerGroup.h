#pragma once
// An output group of the mixer: sources routed to it are scaled by its volume and those of its parents.
// Groups are shared assets (std::shared_ptr), authored by content ("Master", "Sounds", "Music", ...).

#include <algorithm>
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string groupName, float groupVolume = 1,
                             std::shared_ptr<AudioMixerGroup> parentGroup = nullptr)
        : name(std::move(groupName)), volume(groupVolume), parent(std::move(parentGroup)) {}

    std::string name;
    float volume = 1;                         ///< linear gain, clamped to [0, 1] when mixing
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> parent;  ///< optional

    /// The gain of this group and its parents.
    float EffectiveVolume() const {
        float v = 1;
        int depth = 0;
        for (const AudioMixerGroup* g = this; g && depth < 16; g = g->parent.get(), ++depth)
            v *= g->mute ? 0.0f : std::clamp(g->volume, 0.0f, 1.0f);
        return v;
    }
};

}  // namespace engine
