#pragma once
// A component that receives OnEndDrag from the event system: the pointer dragging this object was lifted.
// Threading: called on the main thread at the UI step.

#include "engine/ui/PointerEventData.h"

namespace engine {

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    /// The pointer dragging this object was lifted.
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
