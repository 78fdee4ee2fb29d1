/*
 * Passes each static query on to the active scene's navigation world, looked up anew per call, and
 * reports false when there is none.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

namespace engine {

NavWorld* NavMesh::ActiveWorld() { return SceneManager::ActiveScene().GetSystem<NavWorld>(); }

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Reset before the lookup, so a missing world cannot leave an earlier hit behind.
    hit = NavMeshHit{};
    NavWorld* w = ActiveWorld();
    return w && w->SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.Clear();
    NavWorld* w = ActiveWorld();
    return w && w->CalculatePath(source, target, areaMask, path);
}

}  // namespace engine
