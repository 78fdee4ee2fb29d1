#pragma once
// The ears of the scene: 3-D sources are heard from the position of the listener that became active first; with
// none active, every source is heard as 2-D. The global volume scales everything.
// Threading: main thread only.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour<AudioListener> {
public:
    /// The global volume in [0, 1] (1 at start).
    static float Volume();
    /// Sets the global volume, clamped to [0, 1].
    static void SetVolume(float value);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

private:
    bool registered = false;
};

}  // namespace engine
