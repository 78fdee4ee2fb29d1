#pragma once
// Base of the widgets a pointer operates (buttons, sliders, toggles, input fields): the interactable flag and a
// pressed or disabled tint of the target graphic. A widget that is not interactable still catches the pointer
// (what lies behind it gets nothing) but does not react.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;                     ///< tinted by state
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    /// Held down by at least one pointer.
    bool IsPressed() const { return pressCount > 0; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    int pressCount = 0;  // pointers holding this widget
};

}  // namespace engine
