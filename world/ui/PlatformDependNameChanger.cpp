/*
 * Switches the Android label on at wake-up, if one is set.
 */
#include "world/ui/PlatformDependNameChanger.h"

void PlatformDependNameChanger::Awake() {
    if (engine::SceneObject* label = _android_name.Get()) label->SetActive(true);
}
