#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when unset) along the enabled
// axes, kept so the content never leaves a gap at an edge when it is larger than the viewport. The normalized
// position is 0..1 per axis: x 0 shows the left edge, y 0 the bottom. Put a RectMask2D on the viewport to clip.
// Threading: main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour<ScrollRect>, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    SceneEvent<Vector2> onValueChanged;

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 n);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    RectTransform* View() const;
    /// Content's rectangle in the viewport's local units.
    Rect ContentInView() const;
    void MoveContent(Vector2 anchored);
    Vector2 dragStartPointer;
    Vector2 dragStartContent;
    bool dragging = false;
};

}  // namespace engine
