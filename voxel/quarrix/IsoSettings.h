#pragma once
// Isolation settings shared by many Quarrix voxel objects (a shared asset).
// Threading: main thread.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "voxel/jobs/quarrix/IsolationOrigin.h"

namespace Quarrix {

class IsoSettings {
public:
    /// What happens to voxels that lost their connection to the anchoring face.
    enum class IsolationMode { None = 0, Remove = 1, Fragment = 2 };
    /// The anchoring face of a grid.
    using IsolationOrigin = Quarrix::IsolationOrigin;

    IsolationMode isolationMode = IsolationMode::Fragment;
    bool runIsolationOnStart = true;                          ///< label once when the object starts
    engine::Ref<engine::SceneObject> isolationFragmentTemplate;  ///< copied for each loose part in Fragment mode
    int minVoxelCount = 0;  ///< loose parts of no more voxels than this vanish without an object (when above 0)
};

}  // namespace Quarrix
