/*
 * Counts the pointers that hold the widget; LateUpdate derives the tint from that count and the
 * interactable flag.
 */
#include "engine/ui/Selectable.h"

namespace engine {

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) ++pressCount;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // A release may arrive after OnDisable cleared the count or after an ignored press.
    if (pressCount > 0) --pressCount;
}

void Selectable::OnDisable() { pressCount = 0; }

void Selectable::LateUpdate() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->tint = !interactable ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

}  // namespace engine
