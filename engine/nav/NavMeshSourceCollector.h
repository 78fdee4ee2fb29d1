#pragma once
// A function that turns scene components (mesh holders, colliders) into navigation build sources. Modules that
// own such components register one with NavMeshSources; surfaces and local builders call them all.
// Threading: called on the main thread only.

#include <functional>
#include <vector>

#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshCollectSettings.h"

namespace engine {

class Scene;

/// Appends the sources of `scene` that `settings` asks for to `out`.
using NavMeshSourceCollector =
    std::function<void(Scene& scene, const NavMeshCollectSettings& settings, std::vector<NavMeshBuildSource>& out)>;

}  // namespace engine
