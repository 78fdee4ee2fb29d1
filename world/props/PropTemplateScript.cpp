/*
 * Turns a prop copy into either a preview or a placed prop; both paths skip a reference or
 * component that is not there.
 */
#include "world/props/PropTemplateScript.h"

#include "engine/core/Objects.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/shardel/VoxelObject.h"

void PropTemplateScript::TurnOnTemplateMode() {
    if (engine::SceneObject* look = BedTemplate.Get()) look->SetActive(true);
    // Removed at once, so code later in the same frame no longer finds it on the copy.
    if (auto* shardel = GetComponent<Shardel::VoxelObject>()) engine::DestroyImmediate(shardel);
    if (auto* quarrix = GetComponent<Quarrix::DynamicVoxelObj>()) quarrix->SetEnabled(false);
}

void PropTemplateScript::SetThatItIsntTemplate() {
    isItActualModel = true;
    if (engine::SceneObject* look = BedTemplate.Get()) engine::Destroy(look);
    engine::DestroyImmediate(this);  // last: nothing of this component is used after it
}
