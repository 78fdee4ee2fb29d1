#pragma once
// The switch between a prop's placement preview and the placed prop. This holds the preview look and the two
// switches the gravity gun calls; removing the voxel body of a preview grows here.

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On props with a separate preview look.
class PropTemplateScript : public engine::Behaviour<PropTemplateScript> {
public:
    engine::Ref<engine::SceneObject> BedTemplate;  ///< the preview look
    bool isItActualModel = false;                  ///< the object is a placed prop

    /// Makes this copy a placement preview: shows the preview look.
    void TurnOnTemplateMode() {
        if (engine::SceneObject* look = BedTemplate.Get()) look->SetActive(true);
    }
    /// Marks the copy as placed: the preview look goes at the end of the frame, and so does this component.
    void SetThatItIsntTemplate() {
        isItActualModel = true;
        engine::Destroy(BedTemplate.Get());
        engine::Destroy(this);
    }
};
