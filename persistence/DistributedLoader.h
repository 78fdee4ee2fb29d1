#pragma once
// The personal asset library's loader, one service instance per map scene (bound in the scene's container).
// This holds the list of saveable objects that placing tools fill; capturing and re-creating assets grow here.
// Threading: main thread only.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The asset library's loader.
class DistributedLoader {
public:
    std::vector<engine::Ref<engine::SceneObject>> saveables;  ///< objects carrying `ISaveable`, in order added

    /// Adds `object` to the saveable objects and logs "Add".
    void RegisterSaveable(engine::SceneObject& object);
};
