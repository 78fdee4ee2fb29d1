/*
 * Ties a button's badge to its seen key: Awake shows the badge while the key is not 1, and the
 * first selection hides it and writes the key.
 */
#include "world/ui/ObjButtonActivationScript.h"

#include "engine/core/Prefs.h"

bool ObjButtonActivationScript::WasSeen() const { return engine::Prefs::GetInt(SeenKey()) == 1; }

void ObjButtonActivationScript::Awake() {
    if (isNew && !WasSeen())
        if (engine::SceneObject* badge = notification_icon.Get()) badge->SetActive(true);
}

void ObjButtonActivationScript::TurnHighLightFrameOn() {
    if (engine::SceneObject* frame = _highlightFrame.Get()) frame->SetActive(true);
    // The frame is already on by now. A button not marked new writes no key, so it can still show
    // a badge if it is marked new later.
    if (!isNew || WasSeen()) return;
    if (engine::SceneObject* badge = notification_icon.Get()) badge->SetActive(false);
    engine::Prefs::SetInt(SeenKey(), 1);
}

void ObjButtonActivationScript::TurnHighLightFrameOff() {
    if (engine::SceneObject* frame = _highlightFrame.Get()) frame->SetActive(false);
}
