#pragma once
// One sound the Shardel sound manager knows: set up in scene data, plus the sources of it still alive and the
// `auth` of its last play.
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace Shardel {

/// A named sound of the sound manager.
struct Sound {
    std::string name;                                      ///< the name callers ask for (exact, case-sensitive)
    std::shared_ptr<const engine::AudioClip> clip;         ///< what is played
    std::vector<engine::Ref<engine::AudioSource>> source;  ///< sources of this sound; destroyed ones until pruned
    std::string auth;                                      ///< the `auth` argument of the last play
    float volume = 0;                                      ///< source volume, 0..1 (times the caller's scale in the positional play)
    float pitch = 0;                                       ///< playback rate, the centre of the random pitch
    bool loop = false;                                     ///< the source loops and lives until stopped
    bool use3Daudio = false;                               ///< the positional play makes the source fully spatial
    float maxDis = 0;                                      ///< metres: the source's maximum hearing distance
    float pitchRandomize = 0;                              ///< half-width of the random pitch range
    std::shared_ptr<engine::AudioMixerGroup> group;        ///< output group of the source, or none
};

}  // namespace Shardel
