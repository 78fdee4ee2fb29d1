#pragma once
// The last step of every mesh builder: the mesh arrays become a new mesh with recomputed bounds and normals.
// Threading: main thread (it makes a Mesh).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Mesh.h"

namespace Shardel {

class VoxelMeshAssembly {
public:
    VoxelMeshAssembly() = delete;

    /// Most vertices a 16-bit index buffer can address.
    static constexpr int kMax16BitVertices = 65536;

    /// A new mesh of the arrays. Indices are 32-bit with `use32BitInt`, and also whenever the vertices would not
    /// fit 16-bit indices (they would wrap and join unrelated vertices); otherwise 16-bit.
    static std::shared_ptr<engine::Mesh> Make(std::vector<engine::Vector3>&& vertices, std::vector<uint32_t>&& triangles,
                                              std::vector<engine::Color>&& colors, std::vector<engine::Vector2>&& uvs,
                                              bool use32BitInt);

    /// Writes "ERROR BUILDING MESH! \n" (a line break) followed by `message`.
    static void LogBuildError(std::string_view message);
};

}  // namespace Shardel
