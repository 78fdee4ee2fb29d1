#pragma once
// Engine-internal: the path search of a navigation world. An A* over the mesh's polygons, like the library's own,
// with one addition: off-mesh links added at run time are extra edges from the polygon under a link's start to
// the polygon under its end. The library bakes its own off-mesh connections into tiles and can join only
// neighbouring tiles, so links that follow moving targets live here instead and never touch tile data.
// When the target cannot be reached the search returns the path to the explored polygon whose closest point is
// nearest to the target (a partial path).
// Threading: main thread only; one instance per world, its node pool is reused by every search.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshLinkId.h"
#include "engine/nav/NavPlan.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtNodePool;
class dtNodeQueue;

namespace engine {

/// Polygons one path search may explore, and so the most polygons a path can have.
inline constexpr int kNavSearchNodes = 4096;

/// One direction of an off-mesh link as the search sees it.
struct NavLinkEdge {
    NavPolyRef from = 0;      ///< polygon under the crossing's start
    NavPolyRef to = 0;        ///< polygon under its landing point
    Vector3 fromPos;          ///< start point on the mesh
    Vector3 toPos;            ///< landing point on the mesh
    float cost = 0.0f;        ///< cost of the crossing itself
    int area = 0;             ///< the link's area (filtered by area masks)
    NavMeshLinkId link;       ///< the link
    bool reverse = false;     ///< crossing from the link's end to its start
    uint32_t linkVersion = 0; ///< the link's version
};

/// A step of a found path: the polygon and the edge taken into it (-1 when walked into).
struct NavPathStep {
    NavPolyRef ref = 0;  ///< polygon
    int edge = -1;       ///< index into the edge list, or -1
};

/// The A* search over polygons and link edges.
class NavPathfinder {
public:
    /// A search explores at most `maxNodes` polygons (at most 65535).
    explicit NavPathfinder(int maxNodes);
    ~NavPathfinder();
    NavPathfinder(const NavPathfinder&) = delete;
    NavPathfinder& operator=(const NavPathfinder&) = delete;

    /// What a search found.
    struct Outcome {
        bool reached = false;     ///< the target polygon was reached
        bool outOfNodes = false;  ///< the node pool ran out (the result is partial)
        Vector3 end;              ///< the path's end: the target, or the nearest reachable point
    };

    /// Searches from `startRef` at `startPos` to `endRef` at `endPos`. `edges` must be sorted by `from`. Fills
    /// `steps` from start to end.
    Outcome Find(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter, NavPolyRef startRef,
                 const Vector3& startPos, NavPolyRef endRef, const Vector3& endPos,
                 const std::vector<NavLinkEdge>& edges, std::vector<NavPathStep>& steps);

    /// Most polygons a path can have.
    int MaxNodes() const { return maxNodes; }

private:
    dtNodePool* pool = nullptr;
    dtNodeQueue* open = nullptr;
    std::vector<int> via;  ///< per node index: the edge taken into the node, or -1
    int maxNodes;
};

}  // namespace engine
