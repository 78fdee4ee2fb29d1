#pragma once
// A navigation surface: gathers build sources from the scene (through NavMeshSources, or its own collector), builds
// its data set and keeps it added to the scene's navigation world while enabled.
// BuildNavMesh builds the whole surface at once; UpdateNavMesh rebuilds it on a worker; UpdateNavMesh(box)
// rebuilds only the tile columns a box touches, leaving the rest of the surface as it is. A rebuild of an added
// data set swaps its tiles in place, so agents stay on the mesh throughout.
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildOperation.h"
#include "engine/nav/NavMeshCollectSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSourceCollector.h"

namespace engine {

class NavWorld;

/// A built navigation surface.
class NavMeshSurface : public Behaviour<NavMeshSurface> {
public:
    NavMeshCollectObjects collectObjects = NavMeshCollectObjects::All;       ///< which objects to gather
    NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::RenderMeshes;  ///< meshes or colliders
    uint32_t layerMask = Layers::kAll;   ///< layers gathered
    int defaultArea = 0;                 ///< area of sources that name none
    Vector3 center = Vector3::zero;      ///< metres, centre of the volume in local space (Volume mode)
    Vector3 size{10.0f, 10.0f, 10.0f};   ///< metres, size of the volume (Volume mode)
    NavMeshSourceCollector collector;    ///< when set, used instead of NavMeshSources

    /// Gathers the sources and builds the whole surface now; the data set is added (or updated in place).
    bool BuildNavMesh();
    /// Gathers now and rebuilds the whole surface on a worker.
    NavMeshBuildOperation UpdateNavMesh();
    /// Gathers now and rebuilds the tile columns `box` (world space) touches on a worker.
    NavMeshBuildOperation UpdateNavMesh(const Bounds& box);
    /// Adds the data set to the world (enabling does this).
    void AddData();
    /// Removes the data set from the world (disabling does this).
    void RemoveData();
    /// The data set (null until built).
    const std::shared_ptr<NavMeshData>& Data() const { return *data; }

    /// The collect request this surface makes for `bounds` (world space; none for the whole scene).
    NavMeshCollectSettings CollectSettings() const;
    /// The sources the surface builds from.
    std::vector<NavMeshBuildSource> CollectSources() const;
    /// The world box the surface covers: its volume, or the bounds of its sources.
    Bounds SurfaceBounds(const std::vector<NavMeshBuildSource>& sources) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    NavWorld& World() const;
    RuntimeOnly<std::shared_ptr<NavMeshData>> data;
};

}  // namespace engine
