#pragma once
// Calls bindings for pointer events on its object: pointer down, up, click, begin drag, drag, end drag. It can be
// added at run time; entries are scene data and are copied with it.
// Threading: main thread only.

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace engine {

/// The pointer events an EventTrigger entry can bind.
enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

/// One binding: an event kind and its callbacks.
struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    SceneEvent<PointerEventData&> callback;
};

class EventTrigger : public Behaviour<EventTrigger>,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    std::vector<EventTriggerEntry> triggers;

    /// Adds `fn` to the entry of `type` (made when missing).
    void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);

    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

private:
    void Raise(EventTriggerType type, PointerEventData& e);
};

}  // namespace engine
