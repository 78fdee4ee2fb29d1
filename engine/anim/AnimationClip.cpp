/*
 * Fills a clip with curves and events, keeping each curve's keys and the event list sorted by
 * time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

AnimationClip& AnimationClip::AddCurve(std::string path, CurveProperty property, std::vector<TransformCurve::Key> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    curves.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    // Clamped against the present length, so set the length first: in a 2 second clip, an event at
    // 3 lands at 2.
    event.time = std::clamp(event.time, 0.0f, std::max(0.0f, length));
    // An event goes after those of equal time, so ties stay in the order added.
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    return *this;
}

}  // namespace engine
