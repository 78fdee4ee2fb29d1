#pragma once
// Where mixed sound goes. Mixing is done in software on the main thread, once per frame, for whichever device is
// in use: the device says how many stereo frames it wants for the frame and takes them. The null device wants
// exactly the frame's unscaled duration and throws the sound away, so playback state advances the same way with
// no sound card (tests); the SDL device keeps SDL's queue filled a little ahead of what it plays.
// Threading: main thread only.

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Output frames per second.
    virtual int SampleRate() const = 0;
    /// Stereo frames to mix now, for a frame that lasted `unscaledDelta` seconds.
    virtual int FramesWanted(float unscaledDelta) = 0;
    /// Takes `frames` mixed stereo frames (interleaved left, right; nominally in [-1, 1]).
    virtual void Submit(const float* samples, int frames) = 0;
    /// A short name for logs ("null", "SDL").
    virtual const char* Name() const = 0;
};

}  // namespace engine
