/*
 * Packs a component's shape, placement and area into one build source.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/SceneObject.h"

namespace engine {

NavMeshBuildSource NavMeshSource::ToBuildSource(int defaultArea) const {
    // The offset applies before the object's transform, so it rotates and scales with the object.
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix() * Matrix4x4::Translate(center);
    const int a = area >= 0 ? area : defaultArea;
    if (kind == NavMeshSourceKind::Mesh) return NavMeshBuildSource::FromMesh(mesh, m, a);
    return NavMeshBuildSource::Box(size, m, a);
}

}  // namespace engine
