/*
 * Raises click, press and release events from pointer callbacks; counted presses still get their
 * release after the button stops being interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    ++heldPresses;
    onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (heldPresses == 0) return;
    --heldPresses;
    onRelease.Invoke();
}

}  // namespace engine
