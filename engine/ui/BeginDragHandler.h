#pragma once
// A component that receives OnBeginDrag from the event system: the pointer pressed here moved past the drag threshold.
// Threading: called on the main thread at the UI step.

#include "engine/ui/PointerEventData.h"

namespace engine {

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    /// The pointer pressed here moved past the drag threshold.
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
