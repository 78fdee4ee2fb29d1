#pragma once
// A slider: a value between minValue and maxValue (whole numbers if asked), shown by a fill rectangle and a
// handle whose anchors follow the value, set by pressing and dragging along its direction. Setting the value
// from code raises `onValueChanged` when the value changes (SetValueWithoutNotify does not).
// Threading: main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// The way a slider's value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour<Slider, Selectable>, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    ///< stretched from the start to the value
    Ref<RectTransform> handleRect;  ///< placed at the value
    SceneEvent<float> onValueChanged;

    float Value() const { return value; }
    /// Clamps (and rounds), updates the visuals and raises onValueChanged if the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 between min and max.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& e);
    float value = 0.0f;
};

}  // namespace engine
