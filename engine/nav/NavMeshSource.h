#pragma once
// A component that marks its object as navigation geometry of its own: a box or a mesh placed by the object's
// transform. It needs no renderer or collider, so content can shape the walkable surface directly (invisible
// ramps, blockers) and tests can build levels from plain objects. Collected for either geometry kind.
// Threading: main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSource.h"

namespace engine {

/// Navigation geometry attached to an object.
class NavMeshSource : public Behaviour<NavMeshSource> {
public:
    NavMeshSourceKind kind = NavMeshSourceKind::Box;  ///< box or mesh
    std::shared_ptr<Mesh> mesh;                       ///< the triangles when kind is Mesh (shared asset)
    Vector3 size = Vector3::one;                      ///< metres, box edge lengths in the object's local space
    Vector3 center = Vector3::zero;                   ///< metres, box or mesh offset in the object's local space
    int area = -1;                                    ///< area of its surfaces; -1 takes the collector's default

    /// The build source for the object's current pose.
    NavMeshBuildSource ToBuildSource(int defaultArea) const;
};

}  // namespace engine
