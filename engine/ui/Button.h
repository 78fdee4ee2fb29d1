#pragma once
// A button. A pointer that goes down and up on it clicks it (`onClick`); `onPress` and `onRelease` follow the
// pointer going down and up on it (a held action: drive, fire), and every press gets its release, even when the
// button stops being interactable in between. Raising `onClick.Invoke()` from code calls the bindings directly,
// as a tap would. Bindings are scene data: they are copied with the button (see Binding.h for bindings with an
// argument).
// Threading: main thread only.

#include "engine/core/Event.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Behaviour<Button, Selectable>, public PointerClickHandler {
public:
    SceneEvent<> onClick;
    SceneEvent<> onPress;
    SceneEvent<> onRelease;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    int heldPresses = 0;  // presses whose release is owed
};

}  // namespace engine
