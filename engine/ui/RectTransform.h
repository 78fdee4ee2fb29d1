#pragma once
// The rectangle of a UI element, beside its Transform. Anchors (0..1 of the parent's rectangle) fix where the
// element's corners follow the parent; `sizeDelta` is the size beyond the anchors' span; the pivot (0..1 of the
// element's own rectangle) is the point that sits at the anchored position and that rotation and scale turn
// around. The anchored position is the pivot's offset from the anchor reference point (the anchors' span
// interpolated by the pivot), in the parent's units.
// The element's Transform keeps its local rotation and scale; its local x and y are written from the anchored
// position whenever the layout runs (each UI step and frame, and when a field here changes). Code that moves the
// Transform directly (local or world position) moves the anchored position with it. World positions are final
// once a layout has run: a canvas is sized and placed for the screen at the UI step (EventSystem::LayoutAll
// does it at once).
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Behaviour<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};  ///< 0..1 of the parent's rectangle
    Vector2 pivot{0.5f, 0.5f};      ///< 0..1 of this rectangle
    Vector2 sizeDelta{100, 100};    ///< parent units beyond the anchors' span

    /// Sets anchors, pivot, size and position in one go and lays the element out.
    void Set(Vector2 min, Vector2 max, Vector2 pivotPoint, Vector2 size, Vector2 anchoredPosition);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetSizeDelta(Vector2 size);
    void SetPivot(Vector2 p);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    /// Moves the pivot to `local`, a point in the parent's local space (x, y).
    void SetLocalPoint(Vector2 local);

    /// The rectangle in local units, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const;
    /// Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    /// The RectTransform of the parent object, or nullptr.
    RectTransform* ParentRect() const;

    /// Writes the local position from the anchored position (catching moves made through the Transform).
    void Layout();

private:
    Vector2 AnchorReference() const;
    Vector2 anchored;           // the anchored position
    Vector3 written;            // the local position Layout last wrote
    bool hasWritten = false;
};

}  // namespace engine
