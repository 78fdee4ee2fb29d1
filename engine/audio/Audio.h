#pragma once
// The audio system: the output device, the list of active sources and listeners, and the per-frame mix. A frame
// hook mixes once per frame in the input phase (before Update) for the frame's unscaled delta, so sounds keep
// their pace when the time scale changes and keep playing while the game is paused; pause them explicitly
// (PauseAll) when they should stop too. The null device is used until the executable opens SDL's.
// Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSource;
class AudioListener;

class Audio {
public:
    /// The device in use (a NullAudioDevice until another is set).
    static AudioDevice& Device();
    /// Uses `device` from the next frame on; null goes back to a null device.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    /// Opens SDL's default output and uses it; on failure logs why, keeps the current device and returns false.
    [[nodiscard]] static bool UseSdlDevice();

    /// Pauses every source that is playing and remembers exactly those.
    static void PauseAll();
    /// Un-pauses exactly the sources PauseAll paused that are still there and still paused.
    static void ResumeAll();
    /// Sources PauseAll is holding.
    static int PausedByPauseAll();

    /// Mixes `unscaledDelta` seconds of sound (the frame hook calls this).
    static void Mix(float unscaledDelta);
    /// Back to a fresh null device, global volume 1 and no held pause (tests).
    static void Reset();

    /// Active sources, in the order they became active.
    static const std::vector<AudioSource*>& Sources();
    /// The listener 3-D sound is heard from, or null.
    static AudioListener* Listener();

    // The components keep the lists.
    static void Add(AudioSource& source);
    static void Remove(AudioSource& source);
    static void Add(AudioListener& listener);
    static void Remove(AudioListener& listener);
    static float& ListenerVolume();
};

}  // namespace engine
