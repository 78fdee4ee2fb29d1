/*
 * Keeps the graphic's enabled state equal to the flag, which SetIsOn stores and shows before
 * listeners run, so they see the new state.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Show() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    Show();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    Show();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() { Show(); }

}  // namespace engine
