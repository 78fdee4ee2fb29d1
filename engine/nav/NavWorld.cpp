/*
 * Owns one scene's navigation mesh and keeps it in step with the added data sets, links and
 * agents. Building produces tiles, ApplyTiles stores them in a data set, and Recompose picks the
 * newest tile for a column and swaps it into the mesh. OnMeshChanged then raises the versions,
 * snaps links again and tells the agents. Path requests go through Plan, which turns the
 * pathfinder's steps into walking segments, and PlanCorners, which turns those into points. The
 * mesh reads tile bytes directly from the data sets, so a tile must leave the mesh before its
 * buffer is freed.
 */
#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/nav/NavAgentCore.h"
#include "engine/nav/NavBuildRequest.h"
#include "engine/nav/NavFloat3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavSceneCollectors.h"

// References pass between the two types by value and as whole arrays, such as a segment's corridor
// handed to the library.
static_assert(sizeof(dtPolyRef) == sizeof(engine::NavPolyRef), "the mesh library must be built with 32-bit refs");

namespace engine {
namespace {

/// Nodes of the library's own query object (used for straight paths, surface moves and nearest-point searches).
constexpr int kQueryNodes = 2048;


int KeyX(int64_t key) { return static_cast<int>(key >> 32); }
// The lower half was stored unsigned, so the cast through int32_t restores the sign: z = -1 is
// stored as 0xffffffff and comes back as -1.
int KeyZ(int64_t key) { return static_cast<int>(static_cast<int32_t>(key & 0xffffffff)); }

/// Keeps the nearest polygon point to a position among the polygons a box query reports.
class NearestCollector : public dtPolyQuery {
public:
    NearestCollector(const dtNavMeshQuery& navQuery, const float* point) : q(navQuery) { dtVcopy(pos, point); }
    // The query may deliver its polygons in several batches, so the best result is kept in members
    // between calls.
    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float c[3];
            if (dtStatusFailed(q.closestPointOnPoly(refs[i], pos, c, nullptr))) continue;
            const float d = dtVdistSqr(c, pos);
            if (!ref || d < best) {
                best = d;
                ref = refs[i];
                dtVcopy(closest, c);
            }
        }
    }
    const dtNavMeshQuery& q;
    float pos[3];
    float closest[3] = {0, 0, 0};
    float best = 0.0f;
    dtPolyRef ref = 0;
};

}  // namespace

NavWorld::NavWorld(Scene& owner) : SceneSystem(owner) {
    NavSceneCollectors::RegisterOnce();
    std::fill(std::begin(areaCosts), std::end(areaCosts), 1.0f);
    areaCosts[NavMesh::kJump] = 2.0f;
    CreateMesh();
}

NavWorld::~NavWorld() {
    for (auto& r : pending) {
        // A running job still uses its request, so it is waited for. Its result is dropped, and
        // clearing `world` keeps handles that outlive this object from reaching it.
        r->job.Complete();
        r->done = true;
        r->world = nullptr;
        r->geometry.reset();
    }
    pending.clear();
    // Iterates over a copy, since agents may unregister themselves from the callback and change
    // the list.
    for (NavAgentCore* a : std::vector<NavAgentCore*>(agents)) a->OnWorldGone();
    agents.clear();
    for (LinkSlot& slot : links)
        if (slot.used)
            if (NavMeshLink* owner = slot.params.owner.Get()) owner->OnWorldGone(*this);
    // Data sets are shared and can outlive the world; with the pointer cleared they can be added
    // to another one.
    for (auto& d : datas) d->world = nullptr;
    DestroyMesh();
}

void NavWorld::CreateMesh() {
    dtNavMeshParams p;
    std::memset(&p, 0, sizeof(p));
    p.tileWidth = settings.TileWorldSize();
    p.tileHeight = settings.TileWorldSize();
    // Rounded up to a power of two, as the library splits a reference into bit fields: 1000 tiles
    // become 1024. The lower limit of 1 keeps a negative setting from turning into a huge unsigned
    // number.
    p.maxTiles = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(1, settings.maxTiles))));
    p.maxPolys = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(1, settings.maxPolysPerTile))));
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&p))) Log::Error("Navigation: the mesh could not be created");
    navQuery = dtAllocNavMeshQuery();
    if (!navQuery || dtStatusFailed(navQuery->init(mesh, kQueryNodes)))
        Log::Error("Navigation: the query object could not be created");
    pathfinder = std::make_unique<NavPathfinder>(kNavSearchNodes);
}

void NavWorld::DestroyMesh() {
    // The entries hold tile references that mean nothing once the mesh is gone.
    active.clear();
    // The query object points into the mesh, so it goes first.
    dtFreeNavMeshQuery(navQuery);
    navQuery = nullptr;
    // Tiles were added without handing their buffers over, so freeing the mesh leaves the data sets intact.
    dtFreeNavMesh(mesh);
    mesh = nullptr;
}

bool NavWorld::SetSettings(const NavMeshBuildSettings& value) {
    // The data sets' tiles live in the mesh that is about to be replaced, and they were checked
    // against the present tile grid.
    if (!datas.empty()) {
        Log::Error("Navigation: settings cannot change while data sets are added");
        return false;
    }
    const std::string problem = value.Validate();
    if (!problem.empty()) {
        Log::Error("Navigation: settings refused: {0}", problem);
        return false;
    }
    settings = value;
    DestroyMesh();
    CreateMesh();
    // The new mesh has no tiles, so links and agents must let go of polygons from the old one.
    OnMeshChanged();
    return true;
}

float NavWorld::GetAreaCost(int area) const {
    if (area < 0 || area >= NavMesh::kAreaCount) return 1.0f;
    return areaCosts[area];
}

void NavWorld::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavMesh::kAreaCount) return;
    // The floor keeps costs above zero, so walking is never free and cannot lower a path's total.
    areaCosts[area] = std::max(cost, 1e-3f);
    // Edge costs are worked out from area costs in advance and have to be computed again.
    edgesDirty = true;
}

void NavWorld::MakeFilter(int areaMask, dtQueryFilter& filter) const {
    // Area n is bit n of the polygon flags, so a mask of all ones becomes 0xffff.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    // Area ids inside tiles are one higher than the engine's: the cost of area 0 is stored under
    // id 1.
    for (int a = 0; a < NavMesh::kAreaCount; ++a) filter.setAreaCost(a + 1, areaCosts[a]);
}

bool NavWorld::FindNearest(const Vector3& point, const Vector3& extents, const dtQueryFilter& filter, NavPolyRef& ref,
                           Vector3& nearest) const {
    ref = 0;
    if (!navQuery || active.empty()) return false;
    float n[3];
    dtPolyRef found = 0;
    // The library reports success even when the box holds no matching polygon, so the reference is
    // checked as well.
    if (dtStatusFailed(navQuery->findNearestPoly(NavFloat3(point), NavFloat3(extents), &filter, &found, n)) || !found)
        return false;
    ref = found;
    nearest = ToVector3(n);
    return true;
}

bool NavWorld::ProjectDestination(const Vector3& point, const dtQueryFilter& filter, NavPolyRef& ref,
                                  Vector3& pos) const {
    // The small box goes first, so the wide and more costly search runs only when nothing lies
    // close by.
    return FindNearest(point, query.attachExtents, filter, ref, pos) ||
           FindNearest(point, query.destinationExtents, filter, ref, pos);
}

// ---- data sets ----

bool NavWorld::HasData(const NavMeshData& data) const { return data.world == this; }

bool NavWorld::AddData(const std::shared_ptr<NavMeshData>& data) {
    if (!data) {
        Log::Error("Navigation: cannot add a null data set");
        return false;
    }
    if (data->world) {
        Log::Error("Navigation: the data set is already added to a world");
        return false;
    }
    // Columns are matched between data sets by tile coordinates alone, which works only if these
    // cover the same ground in all of them.
    if (!settings.SameTileGrid(data->settings)) {
        Log::Error("Navigation: the data set's tiles are {0} m, the world's {1} m", data->settings.TileWorldSize(),
                   settings.TileWorldSize());
        return false;
    }
    // One fresh stamp for all tiles makes this data set the newest, so it wins the columns it
    // shares with others.
    const uint64_t stamp = ++stampCounter;
    std::vector<int64_t> keys;
    keys.reserve(data->tiles.size());
    for (NavMeshTile& t : data->tiles) {
        t.stamp = stamp;
        keys.push_back(t.Key());
    }
    datas.push_back(data);
    data->world = this;
    if (Recompose(keys)) OnMeshChanged();
    return true;
}

bool NavWorld::RemoveData(const std::shared_ptr<NavMeshData>& data) {
    if (!data || data->world != this) return false;
    std::vector<int64_t> keys;
    keys.reserve(data->tiles.size());
    for (const NavMeshTile& t : data->tiles) {
        keys.push_back(t.Key());
        auto it = active.find(t.Key());
        // Columns showing another data set's tile are left alone. The rest leave the mesh now,
        // while their buffers certainly exist.
        if (it != active.end() && it->second.data == data.get()) RemoveActive(t.Key());
    }
    // The data set must be off the list before Recompose runs, or its tiles would be chosen again.
    datas.erase(std::remove(datas.begin(), datas.end(), data), datas.end());
    data->world = nullptr;
    // Uncovers older tiles that other data sets hold in the same columns.
    Recompose(keys);
    // Called whatever Recompose returns, since it does not count the tiles taken out above.
    OnMeshChanged();
    return true;
}

bool NavWorld::UpdateData(NavMeshData& data, const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds,
                          NavMeshUpdateMode mode) {
    if (data.world && data.world != this) {
        Log::Error("Navigation: the data set belongs to another world");
        return false;
    }
    const auto geometry = NavMeshBuilder::Snapshot(data.settings, sources, bounds);
    NavMeshBuilder::Result built = NavMeshBuilder::BuildTiles(data.settings, *geometry, bounds, true);
    // A blocking build is the newest: asynchronous builds still running for this data set are dropped.
    data.applied = ++data.requested;
    ApplyTiles(data, std::move(built.tiles), bounds, mode);
    // Tiles that did build are applied even if others failed; the result tells the caller about
    // the failures.
    return built.failedTiles == 0;
}

NavMeshBuildOperation NavWorld::UpdateDataAsync(const std::shared_ptr<NavMeshData>& data,
                                                const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds,
                                                NavMeshUpdateMode mode) {
    if (!data || (data->world && data->world != this)) {
        Log::Error("Navigation: asynchronous build refused (no data set, or it belongs to another world)");
        // An empty handle reports itself as done and not applied.
        return NavMeshBuildOperation();
    }
    auto request = std::make_shared<NavBuildRequest>();
    // Held weakly, so a running build does not keep its data set alive; Finish checks whether it
    // still exists.
    request->target = data;
    request->settings = data->settings;
    request->bounds = bounds;
    request->mode = mode;
    request->geometry = NavMeshBuilder::Snapshot(data->settings, sources, bounds);
    // Numbers follow the order of the calls, not the order in which workers finish.
    request->sequence = ++data->requested;
    request->world = this;
    NavBuildRequest* raw = request.get();
    // The job holds the request alive until it has run; the request holds only the handle.
    request->job = JobSystem::Schedule([keep = request, raw] {
        raw->result = NavMeshBuilder::BuildTiles(raw->settings, *raw->geometry, raw->bounds, true);
    });
    pending.push_back(request);
    return NavMeshBuildOperation(request);
}

void NavWorld::Finish(NavBuildRequest& request) {
    // Waits if the worker is still busy, which happens when a handle forces completion.
    request.job.Complete();
    if (request.done) return;
    std::shared_ptr<NavMeshData> data = request.target.lock();
    // Results may arrive out of order. If build 5 has been applied, build 4 fails this test and is
    // discarded, so old geometry cannot replace newer. The data set may also have gone or moved to
    // another world meanwhile.
    if (data && request.sequence > data->applied && (!data->world || data->world == this)) {
        data->applied = request.sequence;
        ApplyTiles(*data, std::move(request.result.tiles), request.bounds, request.mode);
        request.applied = true;
    }
    // Set for discarded builds too; `applied` tells the two apart.
    request.done = true;
    request.geometry.reset();
}

void NavWorld::AfterFrame() {
    if (pending.empty()) return;
    // Swap in finished builds in the order they were scheduled; Finish may replan agents.
    std::vector<std::shared_ptr<NavBuildRequest>> finished;
    for (auto& r : pending)
        if (r->job.IsCompleted()) finished.push_back(r);
    if (finished.empty()) return;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [](const auto& r) { return r->job.IsCompleted(); }),
                  pending.end());
    for (auto& r : finished) Finish(*r);
}

void NavWorld::BeforeUnload() {
    for (auto& r : pending) {
        // Builds are waited for but not applied, so their handles end up done with `applied`
        // unset.
        r->job.Complete();
        r->done = true;
        r->geometry.reset();
    }
    pending.clear();
}

void NavWorld::ApplyTiles(NavMeshData& data, std::vector<NavMeshTile> tiles, const Bounds& bounds,
                          NavMeshUpdateMode mode) {
    // Old and new columns both count: the old ones may lose their tile, the new ones may gain one.
    std::vector<int64_t> keys;
    for (const NavMeshTile& t : data.tiles) keys.push_back(t.Key());
    for (const NavMeshTile& t : tiles) keys.push_back(t.Key());

    const bool inWorld = data.world == this;
    // Outside a world the stamp does not matter, because AddData stamps the tiles again when they
    // join.
    const uint64_t stamp = inWorld ? ++stampCounter : 0;
    for (NavMeshTile& t : tiles) t.stamp = stamp;

    Bounds box = bounds;
    std::vector<NavMeshTile> merged;
    // A partial update of an empty data set takes the full path, since there are no tiles to keep.
    if (mode == NavMeshUpdateMode::TilesInBounds && !data.tiles.empty()) {
        const NavTileRange rebuilt = NavMeshBuilder::TilesTouching(data.settings, bounds);
        box = data.bounds;
        // The covered area grows to include the update and does not shrink to it.
        box.Encapsulate(bounds);
        // Buffers of kept tiles move with their vectors, so tiles already in the mesh stay valid.
        for (NavMeshTile& old : data.tiles)
            if (!rebuilt.Contains(old.x, old.z)) merged.push_back(std::move(old));
    }
    for (NavMeshTile& t : tiles) merged.push_back(std::move(t));

    if (inWorld) {
        for (int64_t key : keys) {
            auto it = active.find(key);
            // This column shows another data set's tile, whose buffer is not affected here.
            if (it == active.end() || it->second.data != &data) continue;
            // Tiles are compared by buffer address. The old buffers are still alive at this point,
            // so a new tile cannot have the same address by chance.
            const bool kept = std::any_of(merged.begin(), merged.end(), [&](const NavMeshTile& t) {
                return !t.bytes.empty() && t.bytes.data() == it->second.bytes;
            });
            // Has to come before SetTiles, which replaces the buffers the mesh is still reading.
            if (!kept) RemoveActive(key);
        }
    }
    data.SetTiles(std::move(merged), box);
    if (inWorld && Recompose(keys)) OnMeshChanged();
}

bool NavWorld::Recompose(const std::vector<int64_t>& keysIn) {
    std::vector<int64_t> keys = keysIn;
    // Callers may list a column twice, for example when a rebuilt tile replaces an old one;
    // sorting lets `unique` drop the repeats.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    bool changed = false;
    for (int64_t key : keys) {
        const int x = KeyX(key), z = KeyZ(key);
        NavMeshData* bestData = nullptr;
        NavMeshTile* best = nullptr;
        for (auto& d : datas) {
            const int i = d->FindTile(x, z);
            if (i < 0) continue;
            NavMeshTile& t = d->tiles[static_cast<size_t>(i)];
            // The newest stamp wins. With stamps 3 and 7 in one column the tile stamped 7 is shown
            // and the other stays in its data set as a fallback.
            if (!best || t.stamp > best->stamp) {
                best = &t;
                bestData = d.get();
            }
        }
        // A winning tile without bytes leaves the column empty; it hides older tiles beneath it
        // and does not let them through.
        unsigned char* want = (best && !best->bytes.empty()) ? best->bytes.data() : nullptr;
        auto it = active.find(key);
        // The same buffer is already in the mesh, so its polygon references stay valid.
        if (it != active.end() && it->second.bytes == want) continue;
        if (it != active.end()) {
            // The library refuses a second tile at an occupied position, so the old one goes
            // first.
            RemoveActive(key);
            changed = true;
        }
        if (!want) continue;
        dtTileRef ref = 0;
        // Flags of 0 leave the buffer with the data set, which must keep it in place while the
        // tile is active.
        const dtStatus status = mesh->addTile(want, static_cast<int>(best->bytes.size()), 0, 0, &ref);
        if (dtStatusFailed(status)) {
            Log::Error("Navigation: tile ({0}, {1}) could not join the mesh (tile limit {2})", x, z, settings.maxTiles);
            // The column gets no active entry, so a later Recompose of it tries again.
            continue;
        }
        active[key] = ActiveTile{bestData, want, best->stamp, ref};
        changed = true;
    }
    return changed;
}

void NavWorld::RemoveActive(int64_t key) {
    auto it = active.find(key);
    if (it == active.end()) return;
    // The library does not free the bytes, since it was not given ownership when the tile was
    // added.
    mesh->removeTile(static_cast<dtTileRef>(it->second.ref), nullptr, nullptr);
    active.erase(it);
}

uint64_t NavWorld::TileStamp(int x, int z) const {
    auto it = active.find(NavMeshTile::Key(x, z));
    return it == active.end() ? 0 : it->second.stamp;
}

void NavWorld::OnMeshChanged() {
    ++meshVersion;
    ++linkTopology;
    // Links are snapped before agents hear of the change, so an agent that replans in its callback
    // gets edges on the new polygons.
    for (LinkSlot& slot : links)
        if (slot.used) SnapLink(slot);
    edgesDirty = true;
    // A copy again, because callbacks may register or unregister agents.
    for (NavAgentCore* a : std::vector<NavAgentCore*>(agents)) a->OnMeshChanged();
}

// ---- queries ----

bool NavWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    // The negated comparison also turns away a NaN distance.
    if (!(maxDistance > 0.0f) || !navQuery || active.empty()) return false;
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    const NavFloat3 p(source);
    NearestCollector collector(*navQuery, p);
    navQuery->queryPolygons(p, NavFloat3(Vector3{maxDistance, maxDistance, maxDistance}), &filter, &collector);
    if (!collector.ref) return false;
    const float d = std::sqrt(collector.best);
    // The query searches a cube, whose corners lie beyond the radius: with a limit of 1, a point
    // at offset (0.9, 0, 0.9) is in the cube but about 1.27 away.
    if (d > maxDistance) return false;
    unsigned char area = 0;
    mesh->getPolyArea(collector.ref, &area);
    const int a = AreaFromBuildId(area);
    hit.position = ToVector3(collector.closest);
    hit.normal = Vector3::up;
    hit.distance = d;
    // The mask holds the single bit of the area that was hit; an area outside 0 to 31 gives 0
    // instead of an undefined shift.
    hit.mask = a >= 0 && a < 32 ? static_cast<int>(1u << a) : 0;
    hit.hit = true;
    return true;
}

bool NavWorld::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.Clear();
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    NavPolyRef startRef = 0, targetRef = 0;
    Vector3 startPos, targetPos;
    // The source has to lie within the attach box, while the target may also be found with the
    // wider destination box.
    if (!FindNearest(source, query.attachExtents, filter, startRef, startPos)) return false;
    if (!ProjectDestination(target, filter, targetRef, targetPos)) return false;
    const NavMeshPathStatus status = Plan(startRef, startPos, targetRef, targetPos, filter, scratchPlan);
    if (status == NavMeshPathStatus::Invalid) return false;
    // A status other than Invalid means Plan added at least one segment, so segment 0 exists.
    const NavPlanSegment& first = scratchPlan.Segment(0);
    PlanCorners(scratchPlan, 0, startPos, first.polys.data(), static_cast<int>(first.polys.size()), path.corners);
    path.status = status;
    return true;
}

NavMeshPathStatus NavWorld::Plan(NavPolyRef startRef, const Vector3& startPos, NavPolyRef targetRef,
                                 const Vector3& target, const dtQueryFilter& filter, NavPlan& plan) {
    plan.Clear();
    plan.targetRef = targetRef;
    plan.target = target;
    // The versions let the plan's holder tell later whether the mesh or the set of links has
    // changed since.
    plan.meshVersion = meshVersion;
    plan.linkTopology = linkTopology;
    if (!startRef || !targetRef || !mesh) return plan.status;
    // Edges are rebuilt only when a plan needs them, so many link changes between two plans cost
    // one rebuild.
    if (edgesDirty) RebuildEdges();
    const NavPathfinder::Outcome outcome =
        pathfinder->Find(*mesh, *navQuery, filter, startRef, startPos, targetRef, target, edges, steps);
    if (steps.empty()) return plan.status;
    int current = 0;
    plan.AddSegment().start = startPos;
    for (const NavPathStep& step : steps) {
        // A step that used a link closes the current segment and opens the next. Steps A, B, C
        // with a link into C give one segment with A and B ending at the link's start, and a
        // second with C starting at its landing point.
        if (step.edge >= 0) {
            const NavLinkEdge& e = edges[static_cast<size_t>(step.edge)];
            // Adding a segment can move the segment array, so everything is written through this
            // reference before AddSegment is called.
            NavPlanSegment& done = plan.Segment(current);
            done.end = e.fromPos;
            done.link = e.link;
            done.reverse = e.reverse;
            done.linkVersion = e.linkVersion;
            plan.AddSegment().start = e.toPos;
            ++current;
        }
        plan.Segment(current).polys.push_back(step.ref);
    }
    plan.Segment(current).end = outcome.end;
    plan.status = outcome.reached ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return plan.status;
}

void NavWorld::AppendStraightPath(const Vector3& from, const Vector3& to, const NavPolyRef* polys, int count,
                                  std::vector<Vector3>& corners) {
    auto push = [&](const Vector3& p) {
        // Points within 0.1 mm of the previous corner are dropped (1e-8 is that distance squared),
        // so a repeated end point does not appear twice.
        if (corners.empty() || (corners.back() - p).SqrMagnitude() > 1e-8f) corners.push_back(p);
    };
    // Without a corridor the best answer is the direct line between the two points.
    if (count <= 0 || !navQuery) {
        push(from);
        push(to);
        return;
    }
    // Room for one corner per polygon plus both ends, with a little to spare: 10 polygons give 14
    // points, or 42 floats. The buffers grow when needed and are reused.
    const size_t capacity = static_cast<size_t>(count) + 4;
    if (straightVerts.size() < capacity * 3) {
        straightVerts.resize(capacity * 3);
        straightFlags.resize(capacity);
        straightRefs.resize(capacity);
    }
    float* verts = straightVerts.data();
    int n = 0;
    navQuery->findStraightPath(NavFloat3(from), NavFloat3(to), polys, count, verts, straightFlags.data(), straightRefs.data(), &n,
                               static_cast<int>(capacity), 0);
    // No points means the library could not use the corridor, so the direct line is the fallback.
    if (n == 0) {
        push(from);
        push(to);
        return;
    }
    for (int i = 0; i < n; ++i) push(ToVector3(verts + i * 3));
}

void NavWorld::PlanCorners(const NavPlan& plan, int firstSegment, const Vector3& from, const NavPolyRef* polys,
                           int count, std::vector<Vector3>& corners) {
    corners.clear();
    if (firstSegment >= plan.count) return;
    // The first segment takes its position and corridor from the caller, who may already be
    // partway along it; later segments are used as planned.
    AppendStraightPath(from, plan.Segment(firstSegment).end, polys, count, corners);
    for (int k = firstSegment + 1; k < plan.count; ++k) {
        const NavPlanSegment& s = plan.Segment(k);
        AppendStraightPath(s.start, s.end, s.polys.data(), static_cast<int>(s.polys.size()), corners);
    }
}

// ---- links ----

const NavWorld::LinkSlot* NavWorld::FindLink(NavMeshLinkId id) const {
    if (!id.IsSet() || id.index > links.size()) return nullptr;
    // Ids count from 1, so id 1 is slot 0.
    const LinkSlot& slot = links[id.index - 1];
    // The generation rejects ids of removed links whose slot has since been given to another link.
    return slot.used && slot.generation == id.generation ? &slot : nullptr;
}

NavWorld::LinkSlot* NavWorld::FindLink(NavMeshLinkId id) {
    return const_cast<LinkSlot*>(static_cast<const NavWorld*>(this)->FindLink(id));
}

bool NavWorld::LinkLanding(NavMeshLinkId id, bool reverse, Vector3& landing) const {
    const LinkSlot* slot = FindLink(id);
    // A forward crossing lands at the end and a reverse one at the start; a landing point off the
    // mesh has no reference and fails.
    if (!slot || !(reverse ? slot->startRef : slot->endRef)) return false;
    landing = reverse ? slot->startOnMesh : slot->endOnMesh;
    return true;
}

uint32_t NavWorld::LinkVersion(NavMeshLinkId id) const {
    const LinkSlot* slot = FindLink(id);
    return slot ? slot->version : 0;
}

void NavWorld::SnapLink(LinkSlot& slot) {
    dtQueryFilter filter;
    MakeFilter(NavMesh::kAllAreas, filter);
    const NavPolyRef oldStart = slot.startRef, oldEnd = slot.endRef;
    // On failure FindNearest has already set the reference to 0, which marks the link as
    // unconnected; the raw position is kept so the end still has a place.
    if (!FindNearest(slot.params.start, query.attachExtents, filter, slot.startRef, slot.startOnMesh))
        slot.startOnMesh = slot.params.start;
    if (!FindNearest(slot.params.end, query.attachExtents, filter, slot.endRef, slot.endOnMesh))
        slot.endOnMesh = slot.params.end;
    // Counts only a change of polygon. UpdateLink raises the version itself, since an end can move
    // within one polygon.
    if (slot.startRef != oldStart || slot.endRef != oldEnd) ++slot.version;
}

NavMeshLinkId NavWorld::AddLink(const NavMeshLinkParams& params) {
    size_t index = 0;
    while (index < links.size() && links[index].used) ++index;
    // Growing the array can move the slots, so pointers from FindLink must not be kept across
    // AddLink.
    if (index == links.size()) links.emplace_back();
    LinkSlot& slot = links[index];
    slot.params = params;
    slot.used = true;
    // Clears what the slot's previous link left behind before the new ends are snapped.
    slot.startRef = slot.endRef = 0;
    ++slot.version;
    SnapLink(slot);
    ++linkCount;
    ++linkTopology;
    edgesDirty = true;
    return NavMeshLinkId{static_cast<uint32_t>(index + 1), slot.generation};
}

bool NavWorld::UpdateLink(NavMeshLinkId id, const Vector3& start, const Vector3& end) {
    LinkSlot* slot = FindLink(id);
    if (!slot) return false;
    const bool wasConnected = slot->startRef && slot->endRef;
    slot->params.start = start;
    slot->params.end = end;
    SnapLink(*slot);
    ++slot->version;
    // Moving a link raises its own version; the shared topology version changes only when the link
    // gains or loses its connection, so small moves do not look like a new set of links.
    if (wasConnected != (slot->startRef && slot->endRef)) ++linkTopology;
    edgesDirty = true;
    return true;
}

bool NavWorld::SetLinkRule(NavMeshLinkId id, bool NavMeshLinkParams::*rule, bool value) {
    LinkSlot* slot = FindLink(id);
    if (!slot) return false;
    // Setting the value a rule already has changes no version, so existing plans stay current.
    if (slot->params.*rule != value) {
        slot->params.*rule = value;
        ++slot->version;
        ++linkTopology;
        edgesDirty = true;
    }
    return true;
}

bool NavWorld::SetLinkActivated(NavMeshLinkId id, bool value) { return SetLinkRule(id, &NavMeshLinkParams::activated, value); }

bool NavWorld::SetLinkBidirectional(NavMeshLinkId id, bool value) {
    return SetLinkRule(id, &NavMeshLinkParams::bidirectional, value);
}

bool NavWorld::RemoveLink(NavMeshLinkId id) {
    LinkSlot* slot = FindLink(id);
    if (!slot) return false;
    slot->used = false;
    // Makes ids handed out for the old link fail in FindLink. The slot itself stays in the array,
    // because the ids of other links depend on their position.
    ++slot->generation;
    ++slot->version;
    slot->params = NavMeshLinkParams{};
    --linkCount;
    ++linkTopology;
    edgesDirty = true;
    return true;
}

OffMeshLinkData NavWorld::GetLinkData(NavMeshLinkId id, bool reverse) const {
    OffMeshLinkData d;
    const LinkSlot* slot = FindLink(id);
    if (!slot) return d;
    d.valid = true;
    d.activated = slot->params.activated;
    d.connected = slot->startRef && slot->endRef;
    d.id = id;
    d.owner = slot->params.owner;
    d.linkType = OffMeshLinkType::Manual;
    // The ends are swapped for a reverse crossing, so `startPos` is where the crossing begins in
    // either direction.
    d.startPos = reverse ? slot->endOnMesh : slot->startOnMesh;
    d.endPos = reverse ? slot->startOnMesh : slot->endOnMesh;
    return d;
}

void NavWorld::RebuildEdges() {
    edges.clear();
    for (size_t i = 0; i < links.size(); ++i) {
        const LinkSlot& s = links[i];
        if (!s.used || !s.params.activated || !s.startRef || !s.endRef) continue;
        // A negative modifier means the link is priced by its area. A 4 m link in an area of cost
        // 2 then costs 8.
        const float perMetre = s.params.costModifier >= 0.0f ? s.params.costModifier : GetAreaCost(s.params.area);
        const float cost = Vector3::Distance(s.startOnMesh, s.endOnMesh) * perMetre;
        const NavMeshLinkId id{static_cast<uint32_t>(i + 1), s.generation};
        edges.push_back({s.startRef, s.endRef, s.startOnMesh, s.endOnMesh, cost, s.params.area, id, false, s.version});
        if (s.params.bidirectional)
            edges.push_back({s.endRef, s.startRef, s.endOnMesh, s.startOnMesh, cost, s.params.area, id, true, s.version});
    }
    // The pathfinder's binary search relies on this order; the stable sort keeps edges of one
    // polygon in slot order. Sorting changes edge indices, so those in `steps` hold only until the
    // next rebuild.
    std::stable_sort(edges.begin(), edges.end(), [](const NavLinkEdge& a, const NavLinkEdge& b) { return a.from < b.from; });
    edgesDirty = false;
}

// ---- agents ----

void NavWorld::RegisterAgent(NavAgentCore* agent) {
    // Registering twice has no effect, so an agent is told of a change once.
    if (std::find(agents.begin(), agents.end(), agent) == agents.end()) agents.push_back(agent);
}

void NavWorld::UnregisterAgent(NavAgentCore* agent) {
    agents.erase(std::remove(agents.begin(), agents.end(), agent), agents.end());
}

// ---- operation ----

NavMeshBuildOperation::NavMeshBuildOperation(std::shared_ptr<NavBuildRequest> shared) : request(std::move(shared)) {}

bool NavMeshBuildOperation::IsDone() const { return !request || request->done; }

bool NavMeshBuildOperation::WasApplied() const { return request && request->applied; }

// Built means the worker has finished; the tiles may still be waiting to be applied, which IsDone
// reports.
bool NavMeshBuildOperation::IsBuilt() const { return !request || request->job.IsCompleted(); }

void NavMeshBuildOperation::WaitUntilBuilt() const {
    // Waits for the worker without applying the result.
    if (request) request->job.Complete();
}

void NavMeshBuildOperation::Complete() {
    if (!request || request->done) return;
    NavWorld* world = request->world;
    // The world has gone, so there is nowhere to apply the tiles; the job is only brought to its
    // end.
    if (!world) {
        request->job.Complete();
        request->done = true;
        return;
    }
    auto& list = world->pending;
    // Taken off the pending list before finishing, so the world's frame step does not handle the
    // same request again.
    list.erase(std::remove(list.begin(), list.end(), request), list.end());
    world->Finish(*request);
}

}  // namespace engine
