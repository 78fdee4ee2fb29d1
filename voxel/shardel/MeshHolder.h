#pragma once
// The mesh holder of a voxel mesh child: the mesh it shows and the material it is drawn with.
// Threading: main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {
class Material;
}

namespace Shardel {

/// Holds the mesh a voxel object, fragment or cube shows.
class MeshHolder : public engine::Behaviour<MeshHolder> {
public:
    std::shared_ptr<engine::Mesh> mesh;            ///< the mesh shown; none shows nothing
    std::shared_ptr<engine::Material> material;    ///< drawn with this material
    bool twoSidedShadows = true;                   ///< shadows are cast from both faces
};

}  // namespace Shardel
