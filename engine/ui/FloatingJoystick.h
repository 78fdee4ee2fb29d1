#pragma once
// An on-screen stick that appears where the finger lands. Pressing inside the joystick's rectangle moves the
// background there and shows it; dragging sets the direction from the finger's offset from the background's
// centre over the background's radius (each axis -1..1, the vector no longer than 1; below `deadZone` it is
// zero) and moves the handle by direction x radius x handleRange; lifting hides the background, zeroes the
// direction and centres the handle. ForceRelease does the same without a pointer event, and the rest of that
// press is ignored (the stick answers again from the next press). A stick disabled or hidden while held lets go
// the same way: hidden widgets get no pointer events, so it would never hear the lift.
// Threading: main thread only.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Which axes a joystick reports.
enum class JoystickAxes { Both, Horizontal, Vertical };

class FloatingJoystick : public Behaviour<FloatingJoystick>,
                         public PointerDownHandler,
                         public DragHandler,
                         public PointerUpHandler {
public:
    Ref<RectTransform> background;  ///< a child of the joystick; shown while held
    Ref<RectTransform> handle;      ///< a child of the background
    float handleRange = 1.0f;       ///< handle travel in background radii
    float deadZone = 0.0f;          ///< 0..1
    JoystickAxes axes = JoystickAxes::Both;

    Vector2 Direction() const { return direction; }
    float Horizontal() const { return direction.x; }
    float Vertical() const { return direction.y; }
    /// A finger holds the stick.
    bool IsHeld() const { return held; }
    /// Releases the stick as if the finger had lifted, without a pointer event.
    void ForceRelease();

    void Start() override;
    /// Lets go of a held stick.
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    void Release();
    Vector2 direction;
    bool held = false;
    int heldPointer = -1;
};

}  // namespace engine
