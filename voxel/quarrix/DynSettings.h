#pragma once
// Removal and fragment settings shared by many Quarrix voxel objects (a shared asset).
// Threading: main thread.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "voxel/jobs/quarrix/FragmenterSettings.h"

namespace Quarrix {

class DynSettings {
public:
    /// What removed voxels become.
    enum class DestructionMode { Remove = 0, SingleFragment = 1, SphereBasedFragments = 2, VoxelFragment = 3 };

    DestructionMode destructionMode = DestructionMode::SphereBasedFragments;
    engine::Ref<engine::SceneObject> fragmentTemplate;  ///< chunk fragments: expected to carry a DynamicVoxelObj
    engine::Ref<engine::SceneObject> voxelTemplate;     ///< one-voxel fragments: a ready-made cube
    SphereFragmenterData defaultSphereSettings;
    VoxelFragmenterData defaultVoxelSettings;
};

}  // namespace Quarrix
