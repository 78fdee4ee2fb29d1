/*
 * Scrolls a content rectangle within a viewport. Drags and normalized positions both end in
 * MoveContent, which applies the wanted position, measures the result in viewport space and
 * corrects it. OnBeginDrag records the starting pointer and content positions that OnDrag measures
 * from, and until it has succeeded OnDrag does nothing.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ContentInView() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector3 mn = v->GetTransform().InverseTransformPoint(corners[0]);
    Vector3 mx = mn;
    // Takes the bounds of all four corners, since a content rotated against the view has no fixed
    // lowest corner.
    for (int i = 1; i < 4; ++i) {
        const Vector3 p = v->GetTransform().InverseTransformPoint(corners[i]);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

void ScrollRect::MoveContent(Vector2 anchored) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    // Kept for locked axes and for the comparison at the end: a move the clamp wholly undoes
    // raises no event.
    const Vector2 before = c->AnchoredPosition();
    if (!horizontal) anchored.x = before.x;
    if (!vertical) anchored.y = before.y;
    c->SetAnchoredPosition(anchored);
    // Clamp: no gap between the content's edges and the viewport's, per axis (content smaller than the view
    // keeps its start edge at the view's start: left, top).
    const Rect view = v->GetRect();
    // Measured after the move, because ContentInView reads the content's actual corners.
    const Rect r = ContentInView();
    Vector2 fix;
    // Picks the smallest shift that closes a gap: view 0 to 100 with content at 20 to 270 gives
    // limits -170 and -20, so the shift is -20. The width test also keeps the limits in the order
    // std::clamp requires.
    if (r.width > view.width) fix.x = std::clamp(0.0f, view.XMax() - r.XMax(), view.XMin() - r.XMin());
    else fix.x = view.XMin() - r.XMin();
    if (r.height > view.height) fix.y = std::clamp(0.0f, view.YMax() - r.YMax(), view.YMin() - r.YMin());
    else fix.y = view.YMax() - r.YMax();
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    c->SetAnchoredPosition(c->AnchoredPosition() + fix);
    if (!(c->AnchoredPosition() == before)) onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    RectTransform* v = View();
    if (!v || !content) return {};
    const Rect view = v->GetRect();
    const Rect r = ContentInView();
    const float spareX = r.width - view.width, spareY = r.height - view.height;
    // Runs from 0 at the left or bottom to 1 at the right or top: content 250 wide in a view of
    // 100 has 150 to spare, so a left edge at -75 reads 0.5. An axis with nothing to spare reads
    // 0.
    return {spareX > 0 ? (view.XMin() - r.XMin()) / spareX : 0.0f, spareY > 0 ? (view.YMin() - r.YMin()) / spareY : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    const Rect view = v->GetRect();
    const Rect r = ContentInView();
    const float spareX = std::max(r.width - view.width, 0.0f), spareY = std::max(r.height - view.height, 0.0f);
    // The inverse of NormalizedPosition: where the content's lower left corner must lie in the
    // view. The content then moves by the difference from where it is now.
    const Vector2 want(view.XMin() - Mathf::Clamp01(n.x) * spareX, view.YMin() - Mathf::Clamp01(n.y) * spareY);
    MoveContent(c->AnchoredPosition() + (want - r.Min()));
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!v || !content) return;
    // From where the finger went down, so the content stays under it (the drag begins some pixels later).
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.pressPosition, e.PressEventCamera(), dragStartPointer))
        return;
    dragStartContent = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    if (!dragging || !v) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.PressEventCamera(), local)) return;
    // Uses the whole offset since the press, not the frame's delta, so a pointer dragged 30 units
    // past the limit must come back those 30 before the content moves again.
    MoveContent(dragStartContent + (local - dragStartPointer));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

}  // namespace engine
