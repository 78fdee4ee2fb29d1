#pragma once
// Routes pointer input to UI widgets and draws the canvases.
//
// At the UI step of each frame the event system lays out every canvas, then handles each current touch (on the
// desktop the mouse is touch 0) in order:
//   press    the topmost widget under the pointer is found (canvases by sorting order, overlays above camera
//            and world canvases; within a canvas the last drawn first; only active, enabled graphics that take
//            hits, inside any RectMask2D). The first object from it up through its parents with a pointer-down
//            handler gets OnPointerDown (every such handler on that object); it, or failing that the first
//            object with a click handler, becomes the press target. The first object with a drag handler
//            becomes the drag target.
//   move     once the pointer is `DragThreshold()` pixels from where it went down, the drag target gets
//            OnBeginDrag (and a press target other than the drag target gets OnPointerUp and loses the click);
//            then OnDrag in every frame the pointer moves.
//   release  the press target gets OnPointerUp; it gets OnPointerClick too when the pointer is still over it
//            (or a child without a click handler of its own) and the touch was not cancelled; a drag ends with
//            OnEndDrag.
// Only components that are enabled and on active objects receive events: a widget hidden or disabled during
// a press gets nothing more. A press outside the selected widget deselects it (input fields end editing).
// Threading: main thread only.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;
class SceneObject;

class EventSystem {
public:
    /// Plugs the UI into the frame loop (after input) and into the renderer's overlays.
    static void Init();
    static void Shutdown();
    /// Forgets pointer records, selection and settings (tests).
    static void Reset();

    /// Pixels a pointer must move before a drag begins (10 unless set).
    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    /// The selected widget's object (the last pressed selectable), or nullptr.
    static SceneObject* Selected();
    static void SetSelected(SceneObject* object);

    /// The topmost widget under `screen` (see above), its canvas's event camera and the world point of the hit.
    static SceneObject* Raycast(Vector2 screen, Camera** eventCamera = nullptr, Vector3* worldPoint = nullptr);
    /// True when pointer `pointerId` is down on a widget.
    static bool IsPointerOverUI(int pointerId);
    /// The record of a pointer id, or nullptr when that pointer was never seen.
    static PointerEventData* Pointer(int pointerId);

    /// Runs one UI step now: layout and the events of the current touches (the frame hook calls this).
    static void Process();
    /// Lays out every canvas now.
    static void LayoutAll();
};

}  // namespace engine
