#include "world/props/PropTemplateScript.h"

#include "engine/core/Objects.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/shardel/VoxelObject.h"

void PropTemplateScript::TurnOnTemplateMode() {
    if (engine::SceneObject* look = BedTemplate.Get()) look->SetActive(true);
    if (auto* shardel = GetComponent<Shardel::VoxelObject>()) engine::DestroyImmediate(shardel);
    if (auto* quarrix = GetComponent<Quarrix::DynamicVoxelObj>()) quarrix->SetEnabled(false);
}

void PropTemplateScript::SetThatItIsntTemplate() {
    isItActualModel = true;
    engine::SceneObject* look = BedTemplate.Get();
    // Removing a component at once also carries out the destructions queued so far: queue the look's after it.
    engine::DestroyImmediate(this);
    if (look) engine::Destroy(look);
}
