/*
 * Supplies the shared steps of the grid providers: find the voxel object, clear it when needed,
 * load. Derived Load methods call the base one first, because it refreshes the targetObj they then
 * use.
 */
#include "voxel/quarrix/VoxDataProvider.h"

#include "engine/core/SceneObject.h"

namespace Quarrix {

VoxelObjBase* VoxDataProvider::FindTarget() {
    targetObj = GetComponent<VoxelObjBase>();
    return targetObj.Get();
}

void VoxDataProvider::Start() {
    FindTarget();
    Load(false);
}

void VoxDataProvider::Load(bool editorMode) {
    VoxelObjBase* target = FindTarget();
    if (editorMode && target) target->Clear();
}

void VoxDataProvider::Clear() {
    if (VoxelObjBase* target = FindTarget()) target->Clear();
}

void VoxDataProvider::ResetVoxelObject() {
    Clear();
    Load(false);
}

}  // namespace Quarrix
