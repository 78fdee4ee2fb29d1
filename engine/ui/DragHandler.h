#pragma once
// A component that receives OnDrag from the event system: the pointer dragging this object moved this frame.
// Threading: called on the main thread at the UI step.

#include "engine/ui/PointerEventData.h"

namespace engine {

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// The pointer dragging this object moved this frame.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
