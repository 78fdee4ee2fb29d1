#pragma once
// Collision data built from a mesh: a convex hull (points and face planes) or a triangle mesh with its bounding
// volume tree. Immutable once built, so it can be built on a worker and shared by every collider of that mesh
// (internal to engine/physics).
// Threading: Build may run on any thread; a built BakedMesh is read-only and may be read from any thread.

#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

struct BakedMesh {
    bool convex = false;
    Bounds bounds;                      ///< local, unscaled
    float volume = 0.0f;                ///< m³ of the hull (convex) or of the bounds (triangles), unscaled
    Vector3 centroid;                   ///< local, unscaled

    // Convex hull.
    std::vector<Vector3> hullPoints;    ///< local, unscaled
    std::vector<int> faceStart;         ///< per face: first entry in faceIndices; one extra entry at the end
    std::vector<int> faceIndices;       ///< hull point indices around each face, outward-facing order

    // Triangle mesh.
    std::vector<float> vertices;        ///< x, y, z per vertex
    std::vector<int> indices;           ///< three per triangle (degenerate triangles removed)
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;

    BakedMesh() = default;
    BakedMesh(const BakedMesh&) = delete;
    BakedMesh& operator=(const BakedMesh&) = delete;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

    /// Builds the data, or returns nullptr and the reason in `error` (degenerate input).
    [[nodiscard]] static std::shared_ptr<const BakedMesh> Build(const std::vector<Vector3>& vertices,
                                                                const std::vector<uint32_t>& indices, bool convex,
                                                                std::string& error);
};

}  // namespace engine::detail
