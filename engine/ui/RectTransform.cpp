/*
 * Derives an element's rectangle from its parent's and keeps the anchored position and the
 * Transform's local position in step. Sizes and anchor references are worked out up the parent
 * chain on each call, not cached. The last written position is remembered: a Transform that
 * differs from it in x or y was moved by other code, and the anchored position is then recomputed
 * from it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    return p ? p->Owner().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta;
    const Vector2 ps = parent->Size();
    // With anchors 0 to 1 across an 800 wide parent, a sizeDelta of -20 gives 780; with equal
    // anchors the size is sizeDelta alone.
    return Vector2::Scale(anchorMax - anchorMin, ps) + sizeDelta;
}

Rect RectTransform::GetRect() const {
    const Vector2 s = Size();
    // The pivot is the local origin, so a width of 100 with pivot 0.5 runs from -50 to 50.
    return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vector2::zero;
    const Rect pr = parent->GetRect();
    const Vector2 amin = pr.Min() + Vector2::Scale(anchorMin, pr.Size());
    const Vector2 amax = pr.Min() + Vector2::Scale(anchorMax, pr.Size());
    // For a parent spanning -400 to 400, anchors 0 and 1 with pivot 0.25 give -200.
    return amin + Vector2::Scale(amax - amin, pivot);
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 lp = GetTransform().LocalPosition();
    if (hasWritten && lp.x == written.x && lp.y == written.y) return anchored;
    return Vector2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::Layout() {
    Transform& t = GetTransform();
    const Vector3 lp = t.LocalPosition();
    // When only the parent changed, the local position still equals `written`, so `anchored` is
    // kept and the element follows the new reference point.
    if (!hasWritten || lp.x != written.x || lp.y != written.y) anchored = Vector2(lp.x, lp.y) - AnchorReference();
    // Without a parent rectangle the position is only recorded, never written, which leaves the
    // placing of a root to other code.
    if (!ParentRect()) {
        written = lp;
        hasWritten = true;
        return;
    }
    const Vector2 p = AnchorReference() + anchored;
    written = Vector3(p.x, p.y, lp.z);
    hasWritten = true;
    if (lp.x != written.x || lp.y != written.y) t.SetLocalPosition(written);
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Brings `written` up to date first; otherwise the second Layout could take an earlier outside
    // move for a new one and overwrite `p`.
    Layout();
    anchored = p;
    Layout();
}

void RectTransform::SetLocalPoint(Vector2 local) { SetAnchoredPosition(local - AnchorReference()); }

void RectTransform::Set(Vector2 min, Vector2 max, Vector2 pivotPoint, Vector2 size, Vector2 anchoredPosition) {
    anchorMin = min;
    anchorMax = max;
    pivot = pivotPoint;
    sizeDelta = size;
    hasWritten = false;
    anchored = anchoredPosition;
    // Force the write: the current local position is not a move by other code.
    const Vector2 p = AnchorReference() + anchored;
    const Vector3 lp = GetTransform().LocalPosition();
    written = Vector3(p.x, p.y, lp.z);
    hasWritten = true;
    if (ParentRect()) GetTransform().SetLocalPosition(written);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must be read before Set changes the anchors, because an outside move is converted with the
    // current anchor reference. The size and pivot setters keep the same order.
    const Vector2 keep = AnchoredPosition();
    Set(min, max, pivot, sizeDelta, keep);
}

void RectTransform::SetSizeDelta(Vector2 size) {
    const Vector2 keep = AnchoredPosition();
    Set(anchorMin, anchorMax, pivot, size, keep);
}

void RectTransform::SetPivot(Vector2 p) {
    const Vector2 keep = AnchoredPosition();
    Set(anchorMin, anchorMax, p, sizeDelta, keep);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect r = GetRect();
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4({r.XMin(), r.YMin(), 0});
    corners[1] = m.MultiplyPoint3x4({r.XMin(), r.YMax(), 0});
    corners[2] = m.MultiplyPoint3x4({r.XMax(), r.YMax(), 0});
    corners[3] = m.MultiplyPoint3x4({r.XMax(), r.YMin(), 0});
}

}  // namespace engine
