#pragma once
// Static navigation queries on the active scene's navigation world, and the area numbers.
// Areas: 0 walkable, 1 not walkable (its geometry blocks but is never walked on), 2 jump, others free for
// content. Area masks have bit `area` set; only areas 0..15 can be told apart by masks.
// Threading: main thread only.

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavWorld;

/// Queries over the navigation mesh of the active scene.
class NavMesh {
public:
    NavMesh() = delete;

    static constexpr int kWalkable = 0;     ///< the default area
    static constexpr int kNotWalkable = 1;  ///< geometry that blocks and is never walkable
    static constexpr int kJump = 2;         ///< the usual area of jump links
    static constexpr int kAreaCount = 32;   ///< areas 0..31
    static constexpr int kAllAreas = -1;    ///< mask of every area

    /// The nearest point on the mesh within `maxDistance` metres of `source`. False (and `hit.hit` false) when
    /// there is none or the active scene has no navigation world.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas);

    /// A path from `source` to `target` (both projected onto the mesh), links included. Returns true when some
    /// path exists (complete or partial).
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);

    /// The active scene's navigation world, or nullptr when it has none yet.
    static NavWorld* ActiveWorld();
};

}  // namespace engine
