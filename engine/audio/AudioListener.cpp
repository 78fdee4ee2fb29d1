/*
 * Registers enabled listeners with Audio and clamps the global volume.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

float AudioListener::Volume() { return Audio::ListenerVolume(); }

void AudioListener::SetVolume(float value) { Audio::ListenerVolume() = std::clamp(value, 0.0f, 1.0f); }

void AudioListener::OnEnable() {
    if (registered) return;
    registered = true;
    Audio::Add(*this);
}

void AudioListener::OnDisable() {
    if (!registered) return;
    registered = false;
    Audio::Remove(*this);
}

// Covers destruction without a prior OnDisable, which would leave a dangling pointer in Audio's
// list.
AudioListener::~AudioListener() {
    if (registered) Audio::Remove(*this);
}

}  // namespace engine
