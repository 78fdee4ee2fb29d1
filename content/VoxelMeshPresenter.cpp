/*
 * Polls the holders every frame and brings the filter and renderer on each holder's own object in
 * line with it. Components are added when missing and assigned only on a difference, so an
 * unchanged holder causes no writes.
 */
#include "content/VoxelMeshPresenter.h"

#include "engine/core/Objects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "voxel/shardel/MeshHolder.h"

namespace content {

using namespace engine;

void VoxelMeshPresenter::LateUpdate() {
    if (!fallback) fallback = Material::Create(ShaderKind::Lit);
    for (Shardel::MeshHolder* holder : FindObjectsOfType<Shardel::MeshHolder>()) {
        SceneObject& o = holder->Owner();
        auto* filter = o.GetComponent<MeshFilter>();
        if (!filter) filter = o.AddComponent<MeshFilter>();
        if (filter->mesh != holder->mesh) filter->mesh = holder->mesh;
        auto* renderer = o.GetComponent<MeshRenderer>();
        if (!renderer) renderer = o.AddComponent<MeshRenderer>();
        // Chosen anew each frame, so a holder that gains or loses its material later is followed.
        const std::shared_ptr<Material>& wanted = holder->material ? holder->material : fallback;
        if (renderer->SharedMaterial() != wanted) renderer->SetSharedMaterial(wanted);
    }
}

}  // namespace content
