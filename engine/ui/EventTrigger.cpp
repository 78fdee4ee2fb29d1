/*
 * Stores callbacks by pointer event kind: AddListener appends to the first entry of that kind,
 * while Raise invokes every matching entry, so duplicate entries all fire.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    for (EventTriggerEntry& e : triggers)
        if (e.eventID == type) {
            e.callback.Add(std::move(fn));
            return;
        }
    triggers.push_back({type, {}});
    triggers.back().callback.Add(std::move(fn));
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

}  // namespace engine
