#pragma once
// The switch between a prop's placement preview and the placed prop. The gravity gun shows a preview copy of the
// template it is about to spawn (the preview look, without voxel behaviour) and marks the spawned copy as
// placed. A copy is never turned back.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On props that have a separate preview look.
class PropTemplateScript : public engine::Behaviour<PropTemplateScript> {
public:
    engine::Ref<engine::SceneObject> BedTemplate;  ///< the preview look
    bool isItActualModel = false;                  ///< the object is a placed prop

    /// Makes this copy a preview: the preview look shown, the Shardel voxel object removed at once, the Quarrix
    /// voxel object disabled.
    void TurnOnTemplateMode();
    /// Marks the copy as placed: the preview look goes at the end of the frame, this component at once.
    void SetThatItIsntTemplate();
};
