#pragma once
// Engine-internal: the world-space triangles of a set of build sources, copied on the main thread so a build can
// run on a worker while the scene's meshes change.
// Threading: filled on the main thread, then read-only; several workers may read it at once.

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSource.h"

namespace engine {

/// Triangle soup with one area id per triangle.
struct NavMeshGeometry {
    std::vector<float> vertices;         ///< x, y, z per vertex, metres, world space
    std::vector<int> triangles;          ///< three vertex indices per triangle
    std::vector<unsigned char> areas;    ///< build area id per triangle (0 blocks, 1 + area otherwise)
    Bounds bounds;                       ///< around every vertex (meaningless while empty)

    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool Empty() const { return triangles.empty(); }

    /// Appends the source's triangles in world space (main thread: reads its mesh).
    void Append(const NavMeshBuildSource& source);
};

/// The build area id of an engine area: 0 (solid, never walkable) for NavMesh::kNotWalkable, else area + 1.
unsigned char BuildAreaId(int area);
/// The engine area of a polygon's build area id.
inline int AreaFromBuildId(unsigned char id) { return static_cast<int>(id) - 1; }

}  // namespace engine
