/*
 * Keeps one value in range and mirrors it in the anchors of the fill and the handle. Changes from
 * code and from the pointer both end in Set, which limits, stores, shows and then announces the
 * value. UpdateFromPointer is the inverse of UpdateVisuals: both apply the direction in the same
 * way, so they must change together.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::Clean(float v) const {
    // The bounds may be given in either order: minValue 10 and maxValue 0 still clamp to 0..10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clean(v);
    if (v == value) {
        // Redrawn even for an equal value, because the bounds or the direction may have changed
        // since the last call.
        UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    // Equal bounds leave no range to divide by, so the slider counts as empty.
    return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn = Vector2::zero, mx = Vector2::one;
        // At n 0.25 a reversed fill spans 0.75..1 of its parent, a normal one 0..0.25.
        if (reversed) mn[axis] = 1.0f - n;
        else mx[axis] = n;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn = Vector2::zero, mx = Vector2::one;
        // Both anchors meet on the sliding axis, while the other axis stays stretched over 0..1.
        mn[axis] = mx[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    // The area the handle (or fill) moves in; the slider's own rectangle without one.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.PressEventCamera(), local)) return;
    const Rect r = area->GetRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float n = vertical ? Mathf::InverseLerp(r.YMin(), r.YMax(), local.y) : Mathf::InverseLerp(r.XMin(), r.XMax(), local.x);
    if (reversed) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateFromPointer(e);
}

}  // namespace engine
