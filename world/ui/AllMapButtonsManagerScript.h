#pragma once
// The list of the menu's map buttons (its direct children) and the selection frame shown on one of them.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class AllMapButtonsManagerScript : public engine::Behaviour<AllMapButtonsManagerScript> {
public:
    std::vector<engine::Ref<engine::SceneObject>> map_buttons;  ///< map buttons in child order

    /// Appends each direct child that carries a MapButtonScript and is not listed yet.
    void Awake() override;
    /// Shows the glow frame of `selected_button` and hides it on every other listed button; an object that is
    /// not listed leaves every frame hidden.
    void HighlightOnlySelectedButton(engine::SceneObject* selected_button);
};
