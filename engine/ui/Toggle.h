#pragma once
// A toggle: on or off, flipped by a click; `graphic` (the check mark) is shown while on. Setting the state from
// code raises `onValueChanged` when it changes.
// Threading: main thread only.

#include "engine/core/Event.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Behaviour<Toggle, Selectable>, public PointerClickHandler {
public:
    Ref<Graphic> graphic;  ///< shown while on
    SceneEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Show();
    bool isOn = true;
};

}  // namespace engine
