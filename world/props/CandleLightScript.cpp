/*
 * Polls the light's place among its siblings until the model that follows it exists, then
 * reparents once and stops.
 */
#include "world/props/CandleLightScript.h"

#include "engine/core/SceneObject.h"

void CandleLightScript::Update() {
    engine::Transform& self = GetTransform();
    engine::Transform* parent = self.Parent();
    if (!parent) return;
    const int index = self.GetSiblingIndex();
    const int count = parent->ChildCount();
    engine::Transform* model = nullptr;
    if (index == 0 && count >= 2)
        model = parent->GetChild(1);
    else if (index == 1 && count >= 3)
        model = parent->GetChild(2);
    if (!model) return;
    self.SetParent(model, true);
    // Without this, the next update would test the light's index among the model's children and
    // could move it deeper.
    SetEnabled(false);
}
