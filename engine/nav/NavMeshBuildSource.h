#pragma once
// One piece of geometry a navigation mesh is built from: a shared mesh or a box, placed by a world matrix, with
// the area its surfaces get. Sources are gathered on the main thread; a build copies their geometry before it
// runs anywhere else, so a mesh may change after the build has been scheduled.
// Threading: main thread only (a source points at a Mesh).

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

/// What a source's geometry is.
enum class NavMeshSourceKind { Mesh, Box };

/// Geometry for a build, in world space through `transform`.
struct NavMeshBuildSource {
    NavMeshSourceKind kind = NavMeshSourceKind::Box;  ///< mesh triangles or a box
    std::shared_ptr<Mesh> mesh;                       ///< the triangles (kind Mesh), in the source's local space
    Vector3 size = Vector3::one;                      ///< metres, full edge lengths of the box (kind Box)
    Matrix4x4 transform = Matrix4x4::identity;        ///< local to world; a box is centred on its origin
    int area = 0;                                     ///< area of its walkable surfaces; NavMesh::kNotWalkable blocks

    /// The world box around the source's geometry (an empty box at the origin for a mesh source without a mesh).
    Bounds WorldBounds() const;

    /// A box of `boxSize` placed by `localToWorld`.
    static NavMeshBuildSource Box(const Vector3& boxSize, const Matrix4x4& localToWorld, int areaType = 0) {
        NavMeshBuildSource s;
        s.kind = NavMeshSourceKind::Box;
        s.size = boxSize;
        s.transform = localToWorld;
        s.area = areaType;
        return s;
    }
    /// The triangles of `shared` placed by `localToWorld`.
    static NavMeshBuildSource FromMesh(std::shared_ptr<Mesh> shared, const Matrix4x4& localToWorld, int areaType = 0) {
        NavMeshBuildSource s;
        s.kind = NavMeshSourceKind::Mesh;
        s.mesh = std::move(shared);
        s.transform = localToWorld;
        s.area = areaType;
        return s;
    }
};

}  // namespace engine
