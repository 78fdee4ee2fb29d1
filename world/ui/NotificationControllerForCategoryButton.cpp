/*
 * Lists a tab's new buttons once, then looks each frame for one still waiting to be seen. Two
 * preferences play a part: Awake filters by the one under the bare object name, while Update asks
 * WasSeen, which reads the button's separate seen key.
 */
#include "world/ui/NotificationControllerForCategoryButton.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "world/ui/ObjButtonActivationScript.h"

using engine::Ref;
using engine::SceneObject;

void NotificationControllerForCategoryButton::Awake() {
    const SceneObject* parent = buttons_parent_obj.Get();
    if (!parent) return;
    for (engine::Transform* child : parent->transform.Children()) {
        SceneObject* button = &child->Owner();
        const auto* script = button->GetComponent<ObjButtonActivationScript>();
        if (!script || !script->isNew || engine::Prefs::GetInt(button->name) == 1) continue;
        if (std::none_of(buttons.begin(), buttons.end(), [&](const Ref<SceneObject>& r) { return r.Get() == button; }))
            buttons.emplace_back(button);
    }
}

void NotificationControllerForCategoryButton::Update() {
    isNotificationOn = std::any_of(buttons.begin(), buttons.end(), [](const Ref<SceneObject>& r) {
        const SceneObject* button = r.Get();
        // Looks at the button's own switch only, so hiding the page around it does not clear the
        // tab's badge.
        if (!button || !button->ActiveSelf()) return false;
        const auto* script = button->GetComponent<ObjButtonActivationScript>();
        return script && !script->WasSeen();
    });
    if (SceneObject* badge = notification_icon.Get()) badge->SetActive(isNotificationOn);
}
