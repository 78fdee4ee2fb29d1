/*
 * Moves finished vertex, triangle, colour and UV arrays into a new mesh, choosing the index width
 * from the vertex count, and returns null after logging when the triangles are refused.
 */
#include "voxel/shardel/VoxelMeshAssembly.h"

#include <string>

#include "engine/core/Log.h"

namespace Shardel {

std::shared_ptr<engine::Mesh> VoxelMeshAssembly::Make(std::vector<engine::Vector3>&& vertices,
                                                       std::vector<uint32_t>&& triangles,
                                                       std::vector<engine::Color>&& colors,
                                                       std::vector<engine::Vector2>&& uvs, bool use32BitInt) {
    auto mesh = std::make_shared<engine::Mesh>("Voxel Mesh");
    // 65536 vertices end at index 65535, the largest 16-bit value, so 65537 is the first count
    // that forces 32 bits.
    const bool wide = use32BitInt || vertices.size() > static_cast<size_t>(kMax16BitVertices);
    mesh->SetIndexFormat(wide ? engine::IndexFormat::UInt32 : engine::IndexFormat::UInt16);
    mesh->SetVertices(std::move(vertices));
    if (!mesh->SetTriangles(std::move(triangles))) {
        LogBuildError("triangle indices do not fit the index buffer");
        return nullptr;
    }
    mesh->SetColors(std::move(colors));
    mesh->SetUvs(std::move(uvs));
    // Bounds and normals derive from the vertices and triangles, so both must be in place by now.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

void VoxelMeshAssembly::LogBuildError(std::string_view message) {
    engine::Log::Error("ERROR BUILDING MESH! \n" + std::string(message));
}

}  // namespace Shardel
