#pragma once
// Builds the collision data of meshes ahead of time, typically on a worker, into a cache that mesh colliders read
// when the mesh is assigned to them. Data is keyed by the mesh's id and content version and by convex or not.
//
// Threading: Bake may be called from any thread (a job, say); the mesh must not change while it runs. BakeAsync,
// IsBaked and ClearCache may be called from any thread. Assigning the mesh to a collider is main-thread work and
// picks the data up there.

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/jobs/JobHandle.h"

namespace engine {

class MeshBaker {
public:
    MeshBaker() = delete;

    /// Builds the data now, on the calling thread. False (with a log line) for a degenerate mesh.
    static bool Bake(const Mesh& mesh, bool convex);
    /// Schedules Bake on a worker; the handle completes once the data is in the cache.
    static JobHandle BakeAsync(std::shared_ptr<const Mesh> mesh, bool convex);
    /// True when the cache holds data for the mesh as it is now.
    static bool IsBaked(const Mesh& mesh, bool convex);
    /// Forgets every cached bake that is not running (colliders keep the data they use).
    static void ClearCache();
};

}  // namespace engine
