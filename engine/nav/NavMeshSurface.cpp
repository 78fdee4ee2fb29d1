/*
 * Turns a surface's settings into a collect request, gathers sources with it and hands them to the
 * scene's NavWorld, which builds the tiles of one data set. The blocking build and both worker
 * builds collect before they return. The data set is created by the first build and then reused,
 * and enabling or disabling the component adds or removes it.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSources.h"
#include "engine/nav/NavWorld.h"

namespace engine {

NavWorld& NavMeshSurface::World() const { return Owner().GetScene()->GetOrAddSystem<NavWorld>(); }

NavMeshCollectSettings NavMeshSurface::CollectSettings() const {
    NavMeshCollectSettings s;
    s.geometry = useGeometry;
    s.layerMask = layerMask;
    s.defaultArea = defaultArea;
    if (collectObjects == NavMeshCollectObjects::Children) s.root = &GetTransform();
    if (collectObjects == NavMeshCollectObjects::Volume) {
        // The shift by `center` is applied before the object's matrix, so the volume follows the
        // object's position, rotation and scale.
        NavMeshBuildSource box = NavMeshBuildSource::Box(size, GetTransform().LocalToWorldMatrix() *
                                                                   Matrix4x4::Translate(center));
        s.bounds = box.WorldBounds();
    }
    return s;
}

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
    std::vector<NavMeshBuildSource> out;
    const NavMeshCollectSettings s = CollectSettings();
    if (collector)
        collector(*Owner().GetScene(), s, out);
    else
        NavMeshSources::Collect(*Owner().GetScene(), s, out);
    return out;
}

Bounds NavMeshSurface::SurfaceBounds(const std::vector<NavMeshBuildSource>& sources) const {
    const NavMeshCollectSettings s = CollectSettings();
    if (s.bounds) return *s.bounds;
    return NavMeshBuilder::SourcesBounds(sources);
}

bool NavMeshSurface::BuildNavMesh() {
    NavWorld& w = World();
    const std::vector<NavMeshBuildSource> sources = CollectSources();
    if (!*data) *data = std::make_shared<NavMeshData>(w.Settings());
    const bool ok = w.UpdateData(**data, sources, SurfaceBounds(sources));
    // A new data set joins after its tiles are stored, so they enter the mesh in one step.
    if (IsActiveAndEnabled() && !(*data)->World()) w.AddData(*data);
    return ok;
}

NavMeshBuildOperation NavMeshSurface::UpdateNavMesh() {
    NavWorld& w = World();
    const std::vector<NavMeshBuildSource> sources = CollectSources();
    if (!*data) {
        *data = std::make_shared<NavMeshData>(w.Settings());
        // Joining while still empty matters: when the worker's tiles are applied later, they reach
        // the mesh because the data set already has a world.
        if (IsActiveAndEnabled()) w.AddData(*data);
    }
    return w.UpdateDataAsync(*data, sources, SurfaceBounds(sources));
}

NavMeshBuildOperation NavMeshSurface::UpdateNavMesh(const Bounds& box) {
    NavWorld& w = World();
    const std::vector<NavMeshBuildSource> sources = CollectSources();
    if (!*data) {
        *data = std::make_shared<NavMeshData>(w.Settings());
        if (IsActiveAndEnabled()) w.AddData(*data);
    }
    // Sources are still gathered for the whole surface; `box` limits which tile columns are
    // rebuilt.
    return w.UpdateDataAsync(*data, sources, box, NavMeshUpdateMode::TilesInBounds);
}

void NavMeshSurface::AddData() {
    if (*data && !(*data)->World()) World().AddData(*data);
}

void NavMeshSurface::RemoveData() {
    if (*data && (*data)->World()) (*data)->World()->RemoveData(*data);
}

void NavMeshSurface::OnEnable() { AddData(); }

void NavMeshSurface::OnDisable() { RemoveData(); }

}  // namespace engine
