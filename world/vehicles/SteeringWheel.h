#pragma once
// The on-screen steering wheel of the vehicle panel. The finger's angle around the wheel's centre turns it:
// dragging right of the centre adds the change of the unsigned angle from the up direction, left of it takes it
// away, so the wheel follows the finger round either side. A finger within `kDeadZone` pixels of the centre
// does not turn it. Released, the wheel springs back at `wheelReleasedSpeed`. Every frame it turns its image by
// -`wheelAngle` and sends `wheelAngle` / `maximumSteeringAngle` to the player's VehicleDriving as steering.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Image;
struct PointerEventData;
class RectTransform;
}  // namespace engine
class VehicleDriving;

/// On the steering-wheel control of the vehicle panel.
class SteeringWheel : public engine::Behaviour<SteeringWheel> {
public:
    /// Pixels from the centre within which a drag does not turn the wheel.
    static constexpr float kDeadZone = 20;

    engine::Ref<engine::Image> UI_Element;     ///< the wheel's image
    engine::Ref<engine::RectTransform> rectT;  ///< its rectangle, taken from the image on creation
    engine::Vector2 centerPoint;               ///< the wheel's centre in screen pixels
    float maximumSteeringAngle = 200;          ///< degrees either way
    float wheelReleasedSpeed = 200;            ///< spring-back, degrees per second
    float wheelAngle = 0;                      ///< degrees, right positive
    float wheelPrevAngle = 0;                  ///< the finger's last angle from the up direction, degrees
    bool wheelBeingHeld = false;
    engine::Ref<VehicleDriving> _vehicle_driving;
    bool listenersAdded = false;  ///< the image's event trigger calls this wheel (copied with it)

    void PressEvent(engine::PointerEventData& eventData);
    void DragEvent(engine::PointerEventData& eventData);
    void ReleaseEvent(engine::PointerEventData& eventData);
    /// The steering sent: `wheelAngle` / `maximumSteeringAngle` (0 when the maximum is 0).
    float GetClampedValue() const;
    float GetAngle() const { return wheelAngle; }

    /// Takes the rectangle and binds press, drag and release on the image's event trigger.
    void Awake() override;
    /// Spring-back, the image's turn and the steering sent.
    void Update() override;

private:
    /// Unsigned angle between up and the direction from the centre to `pointer`, degrees.
    float AngleOf(engine::Vector2 pointer) const;
};
