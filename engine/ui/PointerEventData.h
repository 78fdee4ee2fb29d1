#pragma once
// What a pointer event tells its handler. One record per pointer id lives as long as the event system, so a
// handler may keep a pointer to the record of a press and read its position and per-frame delta again in later
// frames while the finger is down.
// Threading: main thread only.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;            ///< the touch's finger id (the mouse is 0)
    Vector2 position;             ///< pixels, y up
    Vector2 delta;                ///< pixels moved since the last frame
    Vector2 pressPosition;        ///< where the current press began
    Ref<Camera> pressEventCamera; ///< camera of the pressed widget's canvas (none for overlay canvases)
    Ref<SceneObject> pointerPress;     ///< object that took the press (its press or click handler)
    Ref<SceneObject> rawPointerPress;  ///< widget under the pointer at the press
    Ref<SceneObject> pointerDrag;      ///< object that takes drag events for this press
    Ref<SceneObject> pointerCurrent;   ///< widget under the pointer now
    Vector3 worldPosition;        ///< where the pointer met that widget, world space
    bool dragging = false;        ///< drag began (moved past the drag threshold)
    bool eligibleForClick = false;///< release here counts as a click
    bool pressed = false;         ///< the pointer is down

    /// The press camera, or nullptr.
    Camera* PressEventCamera() const { return pressEventCamera.Get(); }
};

}  // namespace engine
