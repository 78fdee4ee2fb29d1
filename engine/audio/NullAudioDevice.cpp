/*
 * Turns unscaled frame time into whole stereo frames, carrying the fraction over, and keeps the
 * latest submitted block.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace engine {

int NullAudioDevice::FramesWanted(float unscaledDelta) {
    if (!(unscaledDelta > 0)) return 0;
    owed += static_cast<double>(unscaledDelta) * rate;
    // The nudge counts 440.9999999 as 441; the tiny negative remainder is then cleared.
    const double whole = std::floor(owed + 1e-6);
    owed -= whole;
    if (owed < 0) owed = 0;
    return static_cast<int>(whole);
}

void NullAudioDevice::Submit(const float* samples, int frames) {
    last.assign(samples, samples + static_cast<size_t>(frames) * 2);
    total += frames;
}

}  // namespace engine
