#pragma once
// Shows the meshes of the voxel objects: each frame, every voxel mesh holder of the loaded scenes gets a mesh
// renderer drawing the holder's current mesh with its material (vertex colours lit when it has none). One per
// map scene. The voxel engine keeps its meshes in holders and the renderer draws mesh filters; this joins them.
// Threading: main thread only.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace content {

class VoxelMeshPresenter : public engine::Behaviour<VoxelMeshPresenter> {
public:
    /// Links holders that appeared or changed their mesh since the last frame.
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Material> fallback;  // shared by holders without a material
};

}  // namespace content
