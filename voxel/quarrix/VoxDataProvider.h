#pragma once
// Base of the components that hand a voxel object on the same scene object its grid when the scene starts.
// Threading: main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "voxel/quarrix/VoxelObjBase.h"

namespace Quarrix {

class VoxDataProvider : public engine::Behaviour<VoxDataProvider> {
public:
    engine::Ref<VoxelObjBase> targetObj;  ///< the voxel object on the same scene object

    /// Looks up the voxel object and loads it once.
    void Start() override;
    /// Looks up the voxel object; in editor mode clears it first.
    virtual void Load(bool editorMode);
    /// Empties the voxel object.
    virtual void Clear();
    /// Clear, then Load.
    virtual void ResetVoxelObject();

protected:
    /// The voxel object, looked up again.
    VoxelObjBase* FindTarget();
};

}  // namespace Quarrix
