/*
 * Bakes a mesh for a collider on a worker, then assigns it on the calling thread. The collider is
 * kept as a reference that is looked up again in FinishBaking, because it may be destroyed during
 * the bake.
 */
#include "voxel/quarrix/ColliderBaker.h"

#include "engine/jobs/JobSystem.h"
#include "voxel/quarrix/VoxPhysics.h"

namespace Quarrix {

void ColliderBakeJob::Execute() const { VoxPhysics::BakeNow(mesh, bakeInfo.Convex == 1); }

ColliderBaker::~ColliderBaker() { Dispose(); }

void ColliderBaker::BakeCollider(engine::Collider* mc, std::shared_ptr<engine::Mesh> m) {
    if (!mc || !m) return;
    // Waits for an earlier bake before its collider and mesh are replaced.
    handle.Complete();
    collider = VoxPhysics::RefTo(mc);
    mesh = std::move(m);
    bakeJob.bakeInfo = MeshBakeInformation(mesh->Id(), VoxPhysics::IsConvex(mc) ? 1 : 0, VoxPhysics::CookingOptions(mc));
    bakeJob.mesh = mesh;
    ColliderBakeJob job = bakeJob;
    handle = engine::JobSystem::Schedule([job] { job.Execute(); });
}

void ColliderBaker::FinishBaking() {
    handle.Complete();
    if (engine::Collider* c = VoxPhysics::Get(collider))
        VoxPhysics::SetColliderMesh(c, mesh, VoxPhysics::CookingOptions(c));
    // Drops the job record's hold on the mesh; the mesh member keeps its own.
    bakeJob.mesh.reset();
}

void ColliderBaker::DisposeAll() { handle.Complete(); }

}  // namespace Quarrix
