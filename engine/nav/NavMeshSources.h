#pragma once
// The process-wide list of source collectors, by name. The collectors over render meshes and colliders
// (NavSceneCollectors) register themselves with the first NavWorld or the first Collect; game code may add its
// own. Collect runs the built-in one for NavMeshSource components and then every registered collector in
// registration order.
// Threading: main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/NavMeshSourceCollector.h"

namespace engine {

class Scene;
class SceneObject;

/// Registry of the collectors that turn scene components into build sources.
class NavMeshSources {
public:
    NavMeshSources() = delete;

    /// Registers `collector` under `name`; registering a name again replaces its collector.
    static void Register(std::string name, NavMeshSourceCollector collector);
    /// Removes the collector registered under `name` (unknown names are ignored).
    static void Unregister(std::string_view name);
    /// True when a collector is registered under `name`.
    static bool IsRegistered(std::string_view name);

    /// Appends every source of `scene` that `settings` selects: NavMeshSource components first, then the
    /// registered collectors' sources.
    static void Collect(Scene& scene, const NavMeshCollectSettings& settings, std::vector<NavMeshBuildSource>& out);

    /// True when an object on `layer` under `settings.root` (if any) should be collected.
    static bool Selects(const NavMeshCollectSettings& settings, const SceneObject& object);
};

}  // namespace engine
