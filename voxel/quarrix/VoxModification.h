#pragma once
// Base of the modifications: components beside a voxel object that react to its events.
// Threading: main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "voxel/quarrix/DynamicVoxelObj.h"

namespace Quarrix {

class VoxModification : public engine::Behaviour<VoxModification> {
public:
    engine::Ref<VoxelObjBase> targetObj;  ///< the voxel object on the same scene object, found at wake

    void Awake() override { targetObj = GetComponent<VoxelObjBase>(); }
    /// targetObj when it is a DynamicVoxelObj, else none.
    DynamicVoxelObj* dyn_targetObj() const { return dynamic_cast<DynamicVoxelObj*>(targetObj.Get()); }
};

}  // namespace Quarrix
