/*
 * Checks each frame for the second child and, once it is there, reparents the screen and stops
 * looking.
 */
#include "world/props/slotMachineScreenManager.h"

void slotMachineScreenManager::Update() {
    if (is_screen_moved) return;
    engine::Transform* model = GetTransform().GetChild(1);
    if (!model) return;
    engine::SceneObject* screen = screen_obj.Get();
    // The screen may itself be the second child, and an object can't be its own parent.
    if (screen && model != &screen->transform) screen->transform.SetParent(model, true);
    is_screen_moved = true;
}
