#pragma once
// A timed clip: a length, transform curves and events at times. Clips are shared assets (std::shared_ptr),
// authored in C++ by content; copying an animator keeps pointing at the same clips.

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/TransformCurve.h"

namespace engine {

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float seconds, bool looping = false)
        : name(std::move(clipName)), length(seconds), loop(looping) {}

    std::string name;
    float length = 1;                     ///< seconds
    bool loop = false;                    ///< wraps around at the end instead of holding the last pose
    std::vector<TransformCurve> curves;
    std::vector<AnimationEvent> events;   ///< kept in time order

    /// Adds a curve of `property` on the transform at `path`.
    AnimationClip& AddCurve(std::string path, CurveProperty property, std::vector<TransformCurve::Key> keys);
    /// Adds an event calling `function` at `time` seconds (clamped to the clip).
    AnimationClip& AddEvent(float time, std::string function);
    AnimationClip& AddEvent(AnimationEvent event);
};

}  // namespace engine
