#pragma once
// The object catalogue box. This holds the highlight reset that the map's clean-up calls; pages, buttons,
// badges and spawning grow here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the catalogue box.
class ObjectsContainerScript : public engine::Behaviour<ObjectsContainerScript> {
public:
    engine::Ref<engine::SceneObject> highlighted;  ///< the object button whose frame is shown, if any

    /// Shows the frame of `button` only; none clears every frame.
    void TurnOnHighlight(engine::SceneObject* button) { highlighted = button; }
};
