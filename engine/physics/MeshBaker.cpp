#include "engine/physics/MeshBaker.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/detail/BakeCache.h"

namespace engine {

bool MeshBaker::Bake(const Mesh& mesh, bool convex) {
    detail::BakeKey key{mesh.Id(), mesh.Version(), convex};
    detail::BakeCache& cache = detail::BakeCache::Instance();
    if (cache.Find(key)) return true;
    cache.BeginBake(key);
    std::string error;
    auto data = detail::BakedMesh::Build(mesh.Vertices(), mesh.Indices(), convex, error);
    cache.EndBake(key, data);
    if (!data) Log::Warning("MeshBaker: mesh '{0}' has no collision data: {1}", mesh.name, error);
    return data != nullptr;
}

JobHandle MeshBaker::BakeAsync(std::shared_ptr<const Mesh> mesh, bool convex) {
    if (!mesh) return JobHandle();
    detail::BakeKey key{mesh->Id(), mesh->Version(), convex};
    detail::BakeCache& cache = detail::BakeCache::Instance();
    if (cache.Find(key)) return JobHandle();
    // Mark it running now, so that a collider given the mesh before the job starts waits for it.
    if (!cache.BeginBake(key) && cache.IsPending(key)) {
        // Another bake of it is running: this handle completes at once; colliders wait for the running one.
        return JobHandle();
    }
    return JobSystem::Schedule([mesh, key] {
        detail::BakeCache& c = detail::BakeCache::Instance();
        std::string error;
        auto data = detail::BakedMesh::Build(mesh->Vertices(), mesh->Indices(), key.convex, error);
        c.EndBake(key, data);
        if (!data) Log::Warning("MeshBaker: mesh '{0}' has no collision data: {1}", mesh->name, error);
    });
}

bool MeshBaker::IsBaked(const Mesh& mesh, bool convex) {
    return detail::BakeCache::Instance().Find({mesh.Id(), mesh.Version(), convex}) != nullptr;
}

void MeshBaker::ClearCache() { detail::BakeCache::Instance().Clear(); }

}  // namespace engine
