/*
 * Turns the state of the floating stick into walking, footstep sound and a jump state. Pointer
 * events record which touch holds the move area, and Update reads the stick, settles the sound,
 * lets the look area turn and then moves the body. FixedUpdate keeps the airborne clock that
 * silences the steps on the next Update.
 */
#include "world/player/MovingScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/FloatingJoystick.h"
#include "world/player/LookAroundScript.h"

using engine::Vector2;
using engine::Vector3;

namespace {

void WriteMoveTouch(int value) {
    // Update calls this every frame while walking, so an unchanged value is not written again.
    if (engine::Prefs::GetInt("MoveTouchID", -1) != value) engine::Prefs::SetInt("MoveTouchID", value);
}

}  // namespace

void MovingScript::OnPointerDown(engine::PointerEventData& eventData) {
    isPressed = true;
    TouchID = eventData.pointerId;
}

void MovingScript::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    isPressed = false;
    engine::Prefs::SetInt("MoveTouchID", 1000);
}

Vector2 MovingScript::ReturnDirection() const {
    const engine::FloatingJoystick* stick = joystick.Get();
    return stick ? stick->Direction() : Vector2::zero;
}

void MovingScript::Update() {
    const Vector2 d = ReturnDirection();
    engine::AudioSource* steps = stepSound.Get();
    // The limit is on the squared length, so a stick deflection below 0.00001 counts as standing.
    if (is_jumping || d.SqrMagnitude() < 1e-10f) {
        if (steps) steps->Stop();
        isStepsPlaying = false;
    } else if (steps ? !steps->IsPlaying() : !isStepsPlaying) {
        if (steps) steps->Play();
        isStepsPlaying = true;
    }

    // Comes before the press test, so looking around works while nobody holds the move area.
    if (LookAroundScript* look = look_around_script.Get()) look->UpdateRot();
    if (!isPressed) return;

    const int touches = engine::Input::TouchCount();
    if (TouchID >= 0 && TouchID < touches) {
        WriteMoveTouch(TouchID);
        engine::CharacterController* body = controller.Get();
        if (!body) return;
        const engine::Transform& t = body->GetTransform();
        Vector3 move = (t.Right() * d.x + t.Forward() * d.y) * (realSpeed * engine::Time::DeltaTime());
        if (!isBuildingModeActivated) move.y = 0;
        body->Move(move);
    } else if (touches == 1 && engine::Prefs::GetInt("LookTouchID") != 0) {
        TouchID = 0;
        WriteMoveTouch(0);
    }
}

void MovingScript::FixedUpdate() {
    const engine::CharacterController* body = controller.Get();
    if (body && body->IsGrounded()) {
        time_scince_jump_start = 0;
    } else {
        // Each step adds a fixed 0.02 s, so roughly fifteen airborne steps reach the limit; a
        // missing body counts as airborne.
        time_scince_jump_start += 0.02f;
    }
    is_jumping = time_scince_jump_start > 0.3f;
}
