/*
 * Turns the camera object by pointer movement. Drag events and the held pointer's record both
 * supply a delta, which Turn feeds through LookTurn together with rotateSpeed. Update polls the
 * record when the object is not the player; for the player it leaves that to the caller of
 * UpdateRot.
 */
#include "world/player/LookAroundScript.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/EventSystem.h"

using engine::Vector2;
using engine::Vector3;

Vector3 LookAroundScript::LookTurn(const Vector3& euler, Vector2 delta, float speed) {
    const float e = euler.x;
    const float pitchStep = delta.y * speed;
    float x = e;
    bool clampedDown = false;
    if (e > 0 && e < 180) {
        x = e - pitchStep;
        if (x < -89) {
            x = -89;
        } else if (x > 89) {
            x = 89;
            clampedDown = true;
        }
    }
    if (!clampedDown) {
        if (x < 0) x += 360;
        if (x > 180) {
            x -= pitchStep;
            // In this branch an upward pitch reads as 271 to 360, and 449 is 89 plus a full turn:
            // from 350, a step of -20 gives 370, the same angle as 10.
            if (x < 271) x = 271;
            if (x > 449) x = 449;
        }
    }
    return Vector3(x, euler.y + delta.x * speed, 0);
}

void LookAroundScript::Awake() {
    *pressPointer = -1;
    float saved = engine::Prefs::GetFloat("CamRotSensitivity");
    // A stored value of zero or less leaves rotateSpeed as it was.
    if (saved > 0) rotateSpeed = saved;
}

void LookAroundScript::OnPointerDown(engine::PointerEventData& eventData) {
    *pressPointer = eventData.pointerId;
    *hasPress = true;
    isPressed = true;
}

void LookAroundScript::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    isPressed = false;
    engine::Prefs::SetInt("LookTouchID", 100000);
}

void LookAroundScript::OnDrag(engine::PointerEventData& eventData) {
    Turn(eventData.delta);
    OnLook.Invoke(eventData.delta);
}

void LookAroundScript::UpdateRot() {
    if (isPressed) Turn(PressDelta());
}

void LookAroundScript::Update() {
    if (!isPressed || isItPlayer) return;
    engine::Log::Info("NotPlayerRot");
    Turn(PressDelta());
}

Vector2 LookAroundScript::PressDelta() const {
    if (!*hasPress) return Vector2::zero;
    const engine::PointerEventData* record = engine::EventSystem::Pointer(*pressPointer);
    // A pointer without a record counts as not moving.
    return record ? record->delta : Vector2::zero;
}

void LookAroundScript::Turn(Vector2 delta) {
    engine::SceneObject* cam = Camera.Get();
    if (!cam) return;
    cam->transform.SetEulerAngles(LookTurn(cam->transform.EulerAngles(), delta, rotateSpeed));
}
