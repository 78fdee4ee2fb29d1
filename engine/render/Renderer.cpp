/*
 * Manages slot 0 of a renderer's materials and swaps in a private copy on request.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty()) materials.push_back(std::move(material));
    else materials[0] = std::move(material);
}

Material& Renderer::InstanceMaterial() {
    std::shared_ptr<Material>& own = *instanced;
    // A copy that has left slot 0 is stale, so a material set since then is copied afresh.
    if (!own || materials.empty() || materials[0] != own) {
        auto base = SharedMaterial();
        own = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
        own->name += " (Instance)";
        SetSharedMaterial(own);
    }
    return *own;
}

}  // namespace engine
