/*
 * Collects the map buttons on creation, then sets each one's glow frame by comparing it with the
 * selected button. The list holds references, so a button destroyed later is skipped, not removed.
 */
#include "world/ui/AllMapButtonsManagerScript.h"

#include <algorithm>

#include "world/ui/MapButtonScript.h"

void AllMapButtonsManagerScript::Awake() {
    for (engine::Transform* child : GetTransform().Children()) {
        engine::SceneObject& button = child->Owner();
        if (!button.GetComponent<MapButtonScript>()) continue;
        // The list may already hold entries before Awake; comparing the objects keeps a button
        // from being entered twice.
        const bool listed = std::ranges::any_of(map_buttons, [&](const auto& ref) { return ref.Get() == &button; });
        if (!listed) map_buttons.emplace_back(&button);
    }
}

void AllMapButtonsManagerScript::HighlightOnlySelectedButton(engine::SceneObject* selected_button) {
    for (const auto& ref : map_buttons) {
        engine::SceneObject* button = ref.Get();
        if (!button) continue;
        auto* script = button->GetComponent<MapButtonScript>();
        if (!script) continue;
        if (engine::SceneObject* frame = script->button_glow_frame.Get())
            frame->SetActive(selected_button != nullptr && button == selected_button);
    }
}
