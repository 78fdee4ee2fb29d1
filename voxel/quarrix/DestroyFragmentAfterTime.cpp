/*
 * Start arms one delayed call, and that call takes the fragment apart from the inside out: voxel
 * component first, then the child that carries the mesh, then the object itself.
 */
#include "voxel/quarrix/DestroyFragmentAfterTime.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "voxel/quarrix/DynamicVoxelObj.h"

namespace Quarrix {

void DestroyFragmentAfterTime::Start() {
    Invoke("DestroyFragment", engine::Random::Range(0.5f, time_to_destroy), [this] { DestroyFragment(); });
}

void DestroyFragmentAfterTime::DestroyFragment() {
    engine::SceneObject& fragment = Owner();
    // The method is public and can run ahead of the timer, so an owner already being destroyed is
    // left alone.
    if (fragment.IsBeingDestroyed()) return;
    if (auto* voxelObject = fragment.GetComponent<DynamicVoxelObj>()) voxelObject->SetEnabled(false);
    if (engine::Transform* first = fragment.transform.GetChild(0)) {
        if (auto* filter = first->Owner().GetComponent<engine::MeshFilter>()) {
            filter->mesh = nullptr;
            engine::DestroyImmediate(&first->Owner());
        }
    }
    fragment.SetActive(false);
    engine::Destroy(&fragment);
}

}  // namespace Quarrix
