/*
 * Keeps a list of named handlers, at most one per name, and calls the one whose name matches an
 * incoming event.
 */
#include "engine/anim/AnimationEventReceiver.h"

#include <algorithm>

namespace engine {

void AnimationEventReceiver::On(std::string function, Handler fn) {
    for (auto& h : handlers)
        if (h.first == function) {
            // Replacing in place keeps names unique, which lets Receive stop at the first match.
            h.second = std::move(fn);
            return;
        }
    handlers.emplace_back(std::move(function), std::move(fn));
}

void AnimationEventReceiver::On(std::string function, std::function<void()> fn) {
    // Naming Handler selects the other overload; the wrapper drops the event argument and
    // tolerates an empty fn.
    On(std::move(function), Handler([fn = std::move(fn)](const AnimationEvent&) {
           if (fn) fn();
       }));
}

void AnimationEventReceiver::Remove(std::string_view function) {
    std::erase_if(handlers, [&](const auto& h) { return h.first == function; });
}

bool AnimationEventReceiver::Handles(std::string_view function) const {
    return std::any_of(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == function; });
}

bool AnimationEventReceiver::Receive(const AnimationEvent& event) {
    for (auto& h : handlers)
        if (h.first == event.function) {
            Handler fn = h.second;  // the handler may replace itself
            // An empty handler is skipped, yet the event still counts as taken.
            if (fn) fn(event);
            return true;
        }
    return false;
}

}  // namespace engine
