/*
 * Turns finger movement around the wheel's centre into a steering value. Pointer events change
 * only the stored angle, while Update springs it back, draws it and sends it on. A press has to
 * come before a drag, because it sets the centre and the starting angle that the drag measures
 * from.
 */
#include "world/vehicles/SteeringWheel.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "world/vehicles/VehicleDriving.h"

using engine::EventTriggerType;
using engine::PointerEventData;
using engine::Vector2;

void SteeringWheel::Awake() {
    engine::Image* image = UI_Element.Get();
    if (!image) return;
    rectT = image->GetComponent<engine::RectTransform>();
    if (listenersAdded) return;  // a copy's trigger already calls the copy
    auto* trigger = image->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = image->Owner().AddComponent<engine::EventTrigger>();
    // The listeners hold a Ref and look it up at each event, so an event that finds it empty is
    // ignored.
    const engine::Ref<SteeringWheel> self = this;
    trigger->AddListener(EventTriggerType::PointerDown, [self](PointerEventData& e) {
        if (SteeringWheel* w = self.Get()) w->PressEvent(e);
    });
    trigger->AddListener(EventTriggerType::Drag, [self](PointerEventData& e) {
        if (SteeringWheel* w = self.Get()) w->DragEvent(e);
    });
    trigger->AddListener(EventTriggerType::PointerUp, [self](PointerEventData& e) {
        if (SteeringWheel* w = self.Get()) w->ReleaseEvent(e);
    });
    listenersAdded = true;
}

float SteeringWheel::AngleOf(Vector2 pointer) const { return Vector2::Angle(Vector2::up, pointer - centerPoint); }

void SteeringWheel::PressEvent(PointerEventData& eventData) {
    wheelBeingHeld = true;
    // The centre is taken anew at each press, so the wheel may move on the screen between touches.
    if (engine::RectTransform* rect = rectT.Get())
        centerPoint = engine::RectTransformUtility::WorldToScreenPoint(eventData.PressEventCamera(),
                                                                       rect->GetTransform().Position());
    wheelPrevAngle = AngleOf(eventData.position);
}

void SteeringWheel::DragEvent(PointerEventData& eventData) {
    const Vector2 pointer = eventData.position;
    const float angle = AngleOf(pointer);
    if (Vector2::Distance(pointer, centerPoint) > kDeadZone) {
        // Clockwise is positive on both sides: on the right a move from 30 to 50 degrees adds 20,
        // and on the left a move from 50 to 30 takes away -20, which also adds 20.
        if (pointer.x > centerPoint.x)
            wheelAngle += angle - wheelPrevAngle;
        else
            wheelAngle -= angle - wheelPrevAngle;
        wheelAngle = engine::Mathf::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    }
    // Updated inside the dead zone too; otherwise the wheel would jump by the whole missed angle
    // once the finger left it.
    wheelPrevAngle = angle;
}

void SteeringWheel::ReleaseEvent(PointerEventData& eventData) {
    DragEvent(eventData);
    wheelBeingHeld = false;
}

float SteeringWheel::GetClampedValue() const {
    return maximumSteeringAngle != 0 ? wheelAngle / maximumSteeringAngle : 0;
}

void SteeringWheel::Update() {
    if (!wheelBeingHeld && wheelAngle != 0) {
        const float step = wheelReleasedSpeed * engine::Time::DeltaTime();
        // At 200 degrees per second a 0.02 s frame steps 4 degrees. An angle of 3 is set to 0
        // here, since subtracting would overshoot to -1 and the wheel would swing about the
        // centre.
        if (step > std::fabs(wheelAngle))
            wheelAngle = 0;
        else
            wheelAngle -= engine::Mathf::Sign(wheelAngle) * step;
    }
    if (engine::RectTransform* rect = rectT.Get()) rect->GetTransform().SetLocalEulerAngles({0, 0, -wheelAngle});
    if (VehicleDriving* driving = _vehicle_driving.Get()) driving->SteeringWheelTurn(GetClampedValue());
}
