/*
 * Gathers the catalogue's new buttons once, then decides each frame whether the badge shows. The
 * preferences are read afresh each time, so a feature used in the meantime stops counting although
 * its button stays listed.
 */
#include "world/ui/BoxButtonNotificationIconManager.h"

#include <algorithm>

#include "engine/core/Prefs.h"
#include "world/ui/ObjButtonActivationScript.h"
#include "world/ui/ObjectsContainerScript.h"

using engine::Ref;
using engine::SceneObject;

void BoxButtonNotificationIconManager::Awake() {
    const SceneObject* container = object_container.Get();
    const auto* catalogue = container ? container->GetComponent<ObjectsContainerScript>() : nullptr;
    if (!catalogue) return;
    for (const Ref<SceneObject>& entry : catalogue->allObjButtons) {
        SceneObject* button = entry.Get();
        const auto* script = button ? button->GetComponent<ObjButtonActivationScript>() : nullptr;
        if (!script || !script->isNew) continue;
        if (std::none_of(buttons.begin(), buttons.end(), [&](const Ref<SceneObject>& r) { return r.Get() == button; }))
            buttons.emplace_back(button);
    }
}

void BoxButtonNotificationIconManager::Update() {
    // One unused feature is enough: values 1 and 3 leave the badge off, 1 and 0 turn it on. A
    // destroyed button does not count.
    isNotificationOn = std::any_of(buttons.begin(), buttons.end(), [](const Ref<SceneObject>& r) {
        const SceneObject* button = r.Get();
        return button && engine::Prefs::GetInt(button->name) < 1;
    });
    if (SceneObject* badge = notification_icon.Get()) badge->SetActive(isNotificationOn);
}
