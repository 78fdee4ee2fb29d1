#pragma once
// A component that receives OnPointerUp from the event system: the pointer that went down here was lifted (wherever it is now).
// Threading: called on the main thread at the UI step.

#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    /// The pointer that went down here was lifted (wherever it is now).
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
