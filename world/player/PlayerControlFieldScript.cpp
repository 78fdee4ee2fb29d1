/*
 * Enables or disables the look and move components together and drops a held look press, so that a
 * finger already down does not go on turning the view after the switch.
 */
#include "world/player/PlayerControlFieldScript.h"

#include "world/player/LookAroundScript.h"
#include "world/player/MovingScript.h"

void PlayerControlFieldScript::TurnPlayerControlFields(bool on) {
    LookAroundScript* look = nullptr;
    if (engine::SceneObject* o = LookAroundControllerObj.Get()) look = o->GetComponent<LookAroundScript>();
    if (look) {
        look->isPressed = false;
        look->SetEnabled(on);
        look->isPressed = false;
    }
    if (engine::SceneObject* o = MovingControllerObj.Get())
        if (auto* move = o->GetComponent<MovingScript>()) move->SetEnabled(on);
}
