/*
 * Drives an on-screen stick from pointer events. OnPointerDown moves the background under the
 * finger and claims the pointer, OnDrag turns the finger's offset into a direction and a handle
 * position, and Release resets both. Drags and lifts count only from the pointer that pressed
 * last, as recorded in heldPointer.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void FloatingJoystick::Start() {
    if (RectTransform* bg = background.Get()) bg->Owner().SetActive(false);
}

void FloatingJoystick::OnPointerDown(PointerEventData& e) {
    RectTransform* bg = background.Get();
    RectTransform* area = GetComponent<RectTransform>();
    if (!bg || !area) return;
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.PressEventCamera(), local)) {
        // The background is a child of this rectangle: the press point is its new pivot position.
        const Vector3 world = area->GetTransform().TransformPoint({local.x, local.y, 0});
        const Transform* parent = bg->GetTransform().Parent();
        const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
        bg->SetLocalPoint({inParent.x, inParent.y});
    }
    bg->Owner().SetActive(true);
    held = true;
    heldPointer = e.pointerId;
    // Sets direction and handle from the press point at once; held and heldPointer must be set
    // first or OnDrag returns early.
    OnDrag(e);
}

void FloatingJoystick::OnDrag(PointerEventData& e) {
    if (!held || e.pointerId != heldPointer) return;
    RectTransform* bg = background.Get();
    if (!bg) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg, e.position, e.PressEventCamera(), local)) return;
    const Rect r = bg->GetRect();
    const Vector2 radius = r.Size() * 0.5f;
    // The offset from the background's centre (its rectangle may have any pivot).
    const Vector2 offset = local - r.Center();
    // With a radius of 100, an offset of 50 gives 0.5. A zero-sized background gives 0 instead of
    // a division by zero.
    Vector2 in(radius.x > 0 ? offset.x / radius.x : 0, radius.y > 0 ? offset.y / radius.y : 0);
    if (axes == JoystickAxes::Horizontal) in.y = 0;
    if (axes == JoystickAxes::Vertical) in.x = 0;
    // Measured after the axis filter, so movement along an ignored axis cannot lift the stick out
    // of the dead zone. An input of (1.2, 1.6) has length 2 and becomes (0.6, 0.8).
    const float m = in.Magnitude();
    if (m < deadZone) in = Vector2::zero;
    else if (m > 1.0f) in = in / m;
    direction = in;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vector2::Scale(direction, radius) * handleRange);
}

void FloatingJoystick::OnPointerUp(PointerEventData& e) {
    if (held && e.pointerId == heldPointer) Release();
}

void FloatingJoystick::ForceRelease() { Release(); }

void FloatingJoystick::OnDisable() {
    if (held) Release();
}

void FloatingJoystick::Release() {
    held = false;
    heldPointer = -1;
    direction = Vector2::zero;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vector2::zero);
    if (RectTransform* bg = background.Get()) bg->Owner().SetActive(false);
}

}  // namespace engine
