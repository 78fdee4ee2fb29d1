#include "world/props/slotMachineScreenManager.h"

void slotMachineScreenManager::Update() {
    if (is_screen_moved) return;
    engine::Transform* model = GetTransform().GetChild(1);
    if (!model) return;
    if (engine::SceneObject* screen = screen_obj.Get()) screen->transform.SetParent(model, true);
    is_screen_moved = true;
}
