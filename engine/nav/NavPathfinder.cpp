/*
 * Runs an A* search over the polygons of a navigation mesh, with run-time links as extra edges.
 * Find seeds the start node, then pops the cheapest open node and offers its neighbours and link
 * landings to `relax`, which records cost, parent and entry point. `via` runs parallel to the node
 * pool and remembers which link led into a node. Once the target is popped or the open list is
 * empty, the parent chain is walked backwards and reversed into steps. Pool, queue and `via` are
 * shared by successive searches, so two searches must not overlap on one instance.
 */
#include "engine/nav/NavPathfinder.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <algorithm>

namespace engine {
namespace {

/// Heuristic scale below 1 keeps the distance estimate from overtaking the true cost.
constexpr float kHeuristicScale = 0.999f;

float Dist(const float* a, const float* b) { return dtVdist(a, b); }

/// The library's default filter rule. Its own passFilter is inline in its sources, so it is not exported.
bool Passes(const dtQueryFilter& filter, const dtPoly* poly) {
    // A polygon needs at least one included flag and no excluded one.
    return (poly->flags & filter.getIncludeFlags()) != 0 && (poly->flags & filter.getExcludeFlags()) == 0;
}

/// Middle of the edge shared by `poly` and its neighbour through `link`, clipped to the part the neighbour
/// covers when the edge lies on a tile border.
void PortalMidpoint(const dtMeshTile* tile, const dtPoly* poly, const dtLink& link, float* mid) {
    const float* a = &tile->verts[poly->verts[link.edge] * 3];
    const float* b = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
    float tmin = 0.0f, tmax = 1.0f;
    // The limits are fractions of the edge in 255ths. With bmin 0 and bmax 51 the neighbour covers
    // the first fifth, so the midpoint lies at 0.1 of the edge instead of 0.5.
    if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
        tmin = static_cast<float>(link.bmin) / 255.0f;
        tmax = static_cast<float>(link.bmax) / 255.0f;
    }
    float left[3], right[3];
    dtVlerp(left, a, b, tmin);
    dtVlerp(right, a, b, tmax);
    dtVlerp(mid, left, right, 0.5f);
}

}  // namespace

NavPathfinder::NavPathfinder(int nodes) : maxNodes(std::clamp(nodes, 16, 65535)) {
    // A quarter as many hash buckets as nodes, rounded up to the power of two the pool requires:
    // 4096 nodes give 1024 buckets.
    pool = new dtNodePool(maxNodes, static_cast<int>(dtNextPow2(static_cast<unsigned>(maxNodes / 4))));
    open = new dtNodeQueue(maxNodes);
    // Node indices count from 1, because 0 stands for no node, so one extra entry is needed.
    via.assign(static_cast<size_t>(maxNodes) + 1, -1);
}

NavPathfinder::~NavPathfinder() {
    delete open;
    delete pool;
}

NavPathfinder::Outcome NavPathfinder::Find(const dtNavMesh& mesh, const dtNavMeshQuery& query,
                                           const dtQueryFilter& filter, NavPolyRef startRef, const Vector3& startPos,
                                           NavPolyRef endRef, const Vector3& endPos,
                                           const std::vector<NavLinkEdge>& edges, std::vector<NavPathStep>& steps) {
    Outcome outcome;
    steps.clear();
    pool->clear();
    open->clear();
    const float ep[3] = {endPos.x, endPos.y, endPos.z};
    const unsigned short include = filter.getIncludeFlags();

    dtNode* start = pool->getNode(startRef);
    start->pos[0] = startPos.x;
    start->pos[1] = startPos.y;
    start->pos[2] = startPos.z;
    // Parent index 0 marks the root and ends the walk back through the parents.
    start->pidx = 0;
    start->cost = 0.0f;
    start->total = Dist(start->pos, ep) * kHeuristicScale;
    start->id = startRef;
    start->flags = DT_NODE_OPEN;
    // Entries of `via` survive from earlier searches, so the entry must be written whenever a node
    // is opened, here and in `relax`.
    via[pool->getNodeIdx(start)] = -1;
    open->push(start);

    // With both points in one polygon the loop is skipped and the path is that single polygon.
    dtNode* reached = startRef == endRef ? start : nullptr;

    // Offers `ref`, entered at `pos` for `stepCost` more than `parent`, through `edge` (-1 for walking).
    auto relax = [&](dtNode* parent, NavPolyRef ref, const dtPoly* poly, const float* pos, float stepCost, int edge) {
        // Returns the node already held for this polygon or takes a fresh one with no flags set;
        // null means the pool is used up. The search then goes on with the nodes it has.
        dtNode* n = pool->getNode(ref);
        if (!n) {
            outcome.outOfNodes = true;
            return;
        }
        float cost = parent->cost + stepCost;
        float heuristic = 0.0f;
        // Entering the target polygon also pays for the walk from the entry point to the end
        // position, so the node's total is a full path cost with no estimate left in it.
        if (ref == endRef)
            cost += Dist(pos, ep) * filter.getAreaCost(poly->getArea());
        else
            heuristic = Dist(pos, ep) * kHeuristicScale;
        const float total = cost + heuristic;
        // A node seen before is changed only by a strictly lower total. A fresh node has neither
        // flag and passes both tests.
        if ((n->flags & DT_NODE_OPEN) && total >= n->total) return;
        if ((n->flags & DT_NODE_CLOSED) && total >= n->total) return;
        n->pidx = pool->getNodeIdx(parent);
        n->id = ref;
        // A closed node that became cheaper is opened again, so that its neighbours are offered
        // the lower cost too.
        n->flags = static_cast<unsigned char>(n->flags & ~DT_NODE_CLOSED);
        n->cost = cost;
        n->total = total;
        dtVcopy(n->pos, pos);
        via[pool->getNodeIdx(n)] = edge;
        if (n->flags & DT_NODE_OPEN) {
            // The node is already queued, so its place is corrected for the new total; pushing it
            // again would enter it twice.
            open->modify(n);
        } else {
            n->flags |= DT_NODE_OPEN;
            open->push(n);
        }
    };

    while (!reached && !open->empty()) {
        dtNode* best = open->pop();
        best->flags = static_cast<unsigned char>((best->flags & ~DT_NODE_OPEN) | DT_NODE_CLOSED);
        // The target is accepted when popped, not when first offered, because a cheaper way into
        // it may still turn up while it waits in the queue.
        if (best->id == endRef) {
            reached = best;
            break;
        }
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(best->id, &tile, &poly);
        const NavPolyRef parentRef = best->pidx ? pool->getNodeAtIdx(best->pidx)->id : 0;
        const float areaCost = filter.getAreaCost(poly->getArea());

        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtLink& link = tile->links[i];
            const NavPolyRef next = link.ref;
            // Links without a neighbour are passed over, and so is the step straight back to the
            // parent.
            if (!next || next == parentRef) continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
            // Connections baked into tiles are not walked; crossings come from `edges` alone.
            if (nextPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            if (!Passes(filter, nextPoly)) continue;
            float mid[3];
            PortalMidpoint(tile, poly, link, mid);
            relax(best, next, nextPoly, mid, Dist(best->pos, mid) * areaCost, -1);
        }

        // Binary search for the first edge leaving this polygon, which is why `edges` must be
        // sorted by `from`. The edges that share the polygon follow one another.
        auto first = std::lower_bound(edges.begin(), edges.end(), best->id,
                                      [](const NavLinkEdge& e, NavPolyRef r) { return e.from < r; });
        for (auto it = first; it != edges.end() && it->from == best->id; ++it) {
            // The include flags hold 16 bits, one per area, so an area outside 0 to 15 cannot be
            // tested and its edge is skipped.
            if (it->area < 0 || it->area >= 16 || (include & (1u << it->area)) == 0) continue;
            const dtMeshTile* landTile = nullptr;
            const dtPoly* landPoly = nullptr;
            // The landing polygon comes from the caller's edge list and not from the mesh's own
            // links, so its reference is validated here.
            if (dtStatusFailed(mesh.getTileAndPolyByRef(it->to, &landTile, &landPoly))) continue;
            if (!Passes(filter, landPoly)) continue;
            const float from[3] = {it->fromPos.x, it->fromPos.y, it->fromPos.z};
            const float to[3] = {it->toPos.x, it->toPos.y, it->toPos.z};
            // The price is the walk to the link's start at this polygon's area cost, plus the
            // crossing. Walking 3 m at cost 1 to a crossing of cost 8 adds 11.
            relax(best, it->to, landPoly, to, Dist(best->pos, from) * areaCost + it->cost,
                  static_cast<int>(it - edges.begin()));
        }
    }

    dtNode* last = reached;
    if (reached) {
        outcome.reached = true;
        outcome.end = endPos;
    } else {
        // The explored polygon whose closest point lies nearest to the target.
        float bestDist = 0.0f;
        const int n = pool->getNodeCount();
        for (int i = 1; i <= n; ++i) {
            dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
            if (!node || !node->flags) continue;
            float closest[3];
            if (dtStatusFailed(query.closestPointOnPoly(node->id, ep, closest, nullptr))) continue;
            const float d = dtVdistSqr(closest, ep);
            // The first polygon that yields a point is taken whatever its distance; later ones
            // must be strictly nearer.
            if (!last || d < bestDist) {
                last = node;
                bestDist = d;
                outcome.end = Vector3{closest[0], closest[1], closest[2]};
            }
        }
        // No explored polygon gave a closest point, so the path shrinks to the start polygon and
        // position.
        if (!last) {
            last = start;
            outcome.end = startPos;
        }
    }

    // Re-opened nodes could in principle chain into a loop; a path never has more steps than nodes.
    int guard = 0;
    // Parents lead from the end back to the start, hence the reversal afterwards.
    for (dtNode* node = last; node && guard <= maxNodes; node = pool->getNodeAtIdx(node->pidx), ++guard)
        steps.push_back({node->id, via[pool->getNodeIdx(node)]});
    std::reverse(steps.begin(), steps.end());
    return outcome;
}

}  // namespace engine
