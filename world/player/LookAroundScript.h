#pragma once
// A touch drag area that turns the object in its `Camera` field: yaw with horizontal drags, pitch with
// vertical ones, the pitch held within 89 degrees of the horizon. Used by the player, the vehicle panels, the
// boats and the tank turret.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

/// On a look area of the HUD (handlers: press, release, drag).
class LookAroundScript : public engine::Behaviour<LookAroundScript>,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::DragHandler {
public:
    float rotateSpeed = 0.1f;                ///< degrees per pixel; the saved sensitivity replaces it
    engine::Ref<engine::SceneObject> Camera; ///< the object that is turned
    bool isPressed = false;                  ///< the area is held
    engine::Event<engine::Vector2> OnLook;   ///< raised with each drag's delta, pixels
    bool isItPlayer = false;                 ///< turned only through UpdateRot, not by its own frame step

    /// Euler angles (degrees, each 0..360) after one turn by the drag `delta` (pixels) at `speed` degrees per
    /// pixel. Only the pitch (x) and the yaw (y) are used; the roll comes back 0.
    static engine::Vector3 LookTurn(const engine::Vector3& euler, engine::Vector2 delta, float speed);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    /// Turns with the held press's delta of this frame; nothing while not pressed.
    void UpdateRot();
    void ChangeSensitivity(float sensitivity) { rotateSpeed = sensitivity; }
    float ReturnSensMultiplier() const { return rotateSpeed; }
    void SetNewCamToControl(engine::SceneObject* cam) { Camera = cam; }
    void ChangeIsPressed(bool pressed) { isPressed = pressed; }

    void Awake() override;
    void Update() override;

private:
    /// The delta of the held press this frame, pixels (zero without one).
    engine::Vector2 PressDelta() const;
    void Turn(engine::Vector2 delta);

    engine::RuntimeOnly<int> pressPointer;  ///< pointer id of the last press; -1 before the first
    engine::RuntimeOnly<bool> hasPress;     ///< a press was stored
};
