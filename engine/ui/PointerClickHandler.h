#pragma once
// A component that receives OnPointerClick from the event system: the pointer went down and up on the object.
// Threading: called on the main thread at the UI step.

#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    /// The pointer went down and up on the object.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
