#pragma once
// The collectors over the scene's own geometry: the meshes objects draw and the shapes of their solid colliders.
// Registered with NavMeshSources (as "render meshes" and "physics colliders") the first time a NavWorld is
// created or sources are collected; each answers only the requests for its kind of geometry.
// Threading: main thread only.

#include <string_view>
#include <vector>

#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshCollectSettings.h"

namespace engine {

class Scene;

/// Build sources from MeshFilter/MeshRenderer pairs and from colliders.
class NavSceneCollectors {
public:
    NavSceneCollectors() = delete;

    static constexpr std::string_view kRenderMeshes = "render meshes";     ///< registered name
    static constexpr std::string_view kColliders = "physics colliders";    ///< registered name

    /// Registers both collectors the first time it runs; later calls do nothing, so one unregistered stays away.
    static void RegisterOnce();

    /// RenderMeshes requests: the MeshFilter mesh of every selected object with an enabled MeshRenderer, placed by
    /// the object's world matrix.
    static void CollectRenderMeshes(Scene& scene, const NavMeshCollectSettings& settings,
                                    std::vector<NavMeshBuildSource>& out);
    /// PhysicsColliders requests: every enabled solid collider of the selected objects. Boxes are boxes, spheres
    /// and capsules the boxes around them (scaled as the physics world scales them), mesh colliders their
    /// triangles. Triggers, character controllers and wheels are left out.
    static void CollectColliders(Scene& scene, const NavMeshCollectSettings& settings,
                                 std::vector<NavMeshBuildSource>& out);
};

}  // namespace engine
