#pragma once
// A sound player on a scene object. Play starts the clip from its beginning; a non-looping source stops by
// itself at the clip's end; PlayOneShot layers a clip over whatever plays, at a volume scale. Playback advances
// once per frame by the unscaled frame delta (see Audio.h): sounds go on while the game is paused at time scale
// 0 unless paused themselves. A source that is disabled, or whose object goes inactive, stops; one that becomes
// active with playOnAwake and a clip starts playing.
// Spatial blend mixes the plain (2-D) gain with a distance roll-off from the active listener (1 = fully 3-D);
// a 3-D source is also panned toward its side of the listener.
// Copies of a source start stopped (and play on their own enable with playOnAwake).
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Component.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;                   ///< shared asset
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  ///< optional output group
    bool loop = false;
    bool playOnAwake = true;     ///< plays `clip` whenever the source becomes active
    bool mute = false;           ///< keeps playing, silently
    float spatialBlend = 0;      ///< 0 = 2-D, 1 = fully 3-D (clamped to [0, 1])
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;       ///< metres
    float maxDistance = 500;     ///< metres

    float Volume() const { return volume; }
    /// Sets the volume, clamped to [0, 1].
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    /// Sets the playback rate (1 = as recorded), clamped to [0, 3].
    void SetPitch(float value);

    /// Plays `clip` from the start (restarting it if it plays).
    void Play();
    /// Plays `oneShot` once over whatever plays, at `volumeScale` times the volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    /// Stops everything and rewinds.
    void Stop();
    /// Holds everything where it is.
    void Pause();
    void UnPause();
    /// Playing and not paused (one-shots count).
    bool IsPlaying() const;
    bool IsPaused() const { return playback->paused; }
    /// Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

    /// The listener as the mixer sees it this frame.
    struct MixContext {
        int sampleRate = 44100;       ///< output frames per second
        float listenerVolume = 1;
        bool hasListener = false;
        Vector3 listenerPosition;
        Vector3 listenerRight = Vector3::right;
    };
    /// Adds this source's sound for `frames` stereo frames to `out` and advances playback (the mixer calls it).
    void Mix(float* out, int frames, const MixContext& context);
    /// The gain toward each ear for the source's current state and position.
    void Gains(const MixContext& context, float volumeScale, float& left, float& right) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // clip frames
        float volumeScale = 1;
    };
    struct Playback {
        Voice main;
        bool playing = false;
        bool paused = false;
        std::vector<Voice> oneShots;
    };
    /// Mixes one voice; false once a non-looping voice reached its end.
    bool MixVoice(Voice& voice, bool looping, float* out, int frames, const MixContext& context) const;

    float volume = 1;
    float pitch = 1;
    RuntimeOnly<Playback> playback;
    bool registered = false;  // in the mixer's list
};

}  // namespace engine
