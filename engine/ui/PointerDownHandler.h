#pragma once
// A component that receives OnPointerDown from the event system: the pointer went down on the object or a child.
// Threading: called on the main thread at the UI step.

#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    /// The pointer went down on the object or a child.
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
