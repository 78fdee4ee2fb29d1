/*
 * Turns source geometry into serialised Detour tiles, one per column of a grid anchored at the
 * world origin. Snapshot copies the sources near the requested box, BuildTiles sorts the copied
 * triangles into columns, and BuildTile takes each column through the Recast stages from voxels to
 * polygons. Since the later steps read only the copy, they can run on worker threads while the
 * meshes change. BuildNavMeshData runs the whole chain and waits for it, whereas asynchronous
 * callers take the snapshot first and build later.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

namespace engine {
namespace {

/// Sends the library's errors to the engine log.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Error("Navigation build: {0}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

// These deleters let unique_ptr free the Recast objects on each early return in BuildTile.
struct FreeHeightfield { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct FreeCompact { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct FreeContours { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct FreePolyMesh { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct FreeDetail { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

/// The voxel configuration shared by every tile of a build.
rcConfig MakeConfig(const NavMeshBuildSettings& s) {
    rcConfig c;
    std::memset(&c, 0, sizeof(c));
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so voxel rounding errs towards the
    // stricter agent: a radius of 0.5 m with 0.2 m cells is 2.5, hence 3 voxels.
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    c.maxSimplificationError = s.maxSimplificationError;
    // Converts square metres to a cell count: 2 square metres with 0.5 m cells is 8 cells.
    c.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    c.mergeRegionArea = 400;
    c.maxVertsPerPoly = 6;
    c.tileSize = s.tileSize;
    // The border lets a tile see its neighbours' geometry, so erosion does not eat into the tile's
    // own edges. With the defaults it is 3 + 3 = 6 voxels, making the grid 64 + 12 = 76 wide.
    // Snapshot repeats this sum and must stay in step.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    c.detailSampleDist = s.cellSize * 6.0f;
    c.detailSampleMaxError = s.cellHeight;
    return c;
}

/// Builds column `tile` from the triangles `tris` of `g`. Returns false on a failure (logged).
bool BuildTile(const NavMeshBuildSettings& s, const rcConfig& base, const NavMeshGeometry& g,
               const std::vector<int>& tris, NavMeshTile& tile) {
    tile.bytes.clear();
    tile.polygons = 0;
    // A column that no triangle reaches is a success with empty bytes, not a failure.
    if (tris.empty()) return true;

    BuildContext ctx;
    rcConfig cfg = base;
    const float tw = s.TileWorldSize();
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    float ymin = 1e30f, ymax = -1e30f;
    std::vector<int> local(tris.size() * 3);
    // A private copy, because the slope test below overwrites entries while other tiles may be
    // reading the same geometry on other threads.
    std::vector<unsigned char> areas(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) {
        const int t = tris[i];
        for (int k = 0; k < 3; ++k) {
            const int v = g.triangles[static_cast<size_t>(t) * 3 + static_cast<size_t>(k)];
            local[i * 3 + static_cast<size_t>(k)] = v;
            const float y = g.vertices[static_cast<size_t>(v) * 3 + 1];
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
        areas[i] = g.areas[static_cast<size_t>(t)];
    }
    // The box covers the tile plus its border. With the defaults tile 0 runs from -1.2 to 14.0 m,
    // which is the 76 cells of 0.2 m in the configuration. The height range comes from the
    // column's own triangles, with one voxel to spare at each end.
    cfg.bmin[0] = static_cast<float>(tile.x) * tw - pad;
    cfg.bmin[1] = ymin - cfg.ch;
    cfg.bmin[2] = static_cast<float>(tile.z) * tw - pad;
    cfg.bmax[0] = static_cast<float>(tile.x + 1) * tw + pad;
    cfg.bmax[1] = ymax + cfg.ch;
    cfg.bmax[2] = static_cast<float>(tile.z + 1) * tw + pad;

    const float* verts = g.vertices.data();
    const int nv = g.VertexCount();
    const int nt = static_cast<int>(tris.size());
    // Triangles that are too steep lose their area but stay in the list, so they are still
    // rasterised and block what lies below them.
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, local.data(), nt, areas.data());

    std::unique_ptr<rcHeightfield, FreeHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    if (!rcRasterizeTriangles(&ctx, verts, nv, local.data(), areas.data(), nt, *hf, cfg.walkableClimb)) return false;
    // This filter can make spans walkable again, so it runs before the two that remove ledges and
    // low ceilings; run later, it could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return false;
    // The compact field replaces the heightfield, so its memory is released before the remaining
    // stages.
    hf.reset();
    // Erosion comes first because the distance field and the regions are computed from the cells
    // it leaves, and the regions in turn need the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    // Geometry without any walkable surface left ends here as a valid empty tile.
    if (cset->nconts == 0) return true;

    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    // Surface heights are sampled from the compact field, which therefore has to live until this
    // call.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0) return true;

    // Uses the same power-of-two rounding as Validate, so a setting of 3000 admits 4096 polygons.
    // Vertex indices are 16 bits wide with 0xffff reserved as the unused mark, hence the second
    // limit.
    const int polyLimit = static_cast<int>(std::bit_ceil(static_cast<unsigned>(s.maxPolysPerTile)));
    if (pmesh->npolys > polyLimit || pmesh->nverts >= 0xffff) {
        Log::Error("Navigation build: tile ({0}, {1}) has {2} polygons and {3} vertices, above the limits", tile.x,
                   tile.z, pmesh->npolys, pmesh->nverts);
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        const int area = AreaFromBuildId(pmesh->areas[i]);
        // Area 2 becomes flag 4. The flags have 16 bits, so an area of 16 or above gets none.
        pmesh->flags[i] = (area >= 0 && area < 16) ? static_cast<unsigned short>(1u << area) : 0;
    }

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the voxel counts in the Recast configuration.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tile.x;
    // Detour's second tile coordinate is the engine's z, as the grid lies flat.
    p.tileY = tile.z;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        Log::Error("Navigation build: tile ({0}, {1}) could not be serialised", tile.x, tile.z);
        return false;
    }
    // Detour allocated the buffer, so it is copied into the tile and returned through dtFree.
    tile.bytes.assign(data, data + size);
    dtFree(data);
    tile.polygons = pmesh->npolys;
    return true;
}

}  // namespace

// Gives an inclusive range. With 16 m tiles a box from 0 to 32 covers columns 0 and 1, because the
// upper edge uses ceil minus one and does not claim the column it merely touches. A flat box at 16
// would then end at 0 but start at 1, so max keeps at least one column.
NavTileRange NavMeshBuilder::TilesTouching(const NavMeshBuildSettings& settings, const Bounds& bounds) {
    const float tw = settings.TileWorldSize();
    const Vector3 lo = bounds.Min();
    const Vector3 hi = bounds.Max();
    NavTileRange r;
    r.x0 = static_cast<int>(std::floor(lo.x / tw));
    r.z0 = static_cast<int>(std::floor(lo.z / tw));
    r.x1 = std::max(r.x0, static_cast<int>(std::ceil(hi.x / tw)) - 1);
    r.z1 = std::max(r.z0, static_cast<int>(std::ceil(hi.z / tw)) - 1);
    return r;
}

// Widens x and z to whole columns and keeps y: with 16 m tiles, 3 to 20 becomes 0 to 32.
Bounds NavMeshBuilder::TileAlignedBounds(const NavMeshBuildSettings& settings, const Bounds& bounds) {
    const NavTileRange r = TilesTouching(settings, bounds);
    const float tw = settings.TileWorldSize();
    Bounds out;
    out.SetMinMax({static_cast<float>(r.x0) * tw, bounds.Min().y, static_cast<float>(r.z0) * tw},
                  {static_cast<float>(r.x1 + 1) * tw, bounds.Max().y, static_cast<float>(r.z1 + 1) * tw});
    return out;
}

Bounds NavMeshBuilder::SourcesBounds(const std::vector<NavMeshBuildSource>& sources) {
    Bounds out;
    bool first = true;
    for (const NavMeshBuildSource& s : sources) {
        const Bounds b = s.WorldBounds();
        // The first box replaces the default one, which would otherwise be merged into the result.
        if (first)
            out = b;
        else
            out.Encapsulate(b);
        first = false;
    }
    return out;
}

std::shared_ptr<NavMeshGeometry> NavMeshBuilder::Snapshot(const NavMeshBuildSettings& settings,
                                                          const std::vector<NavMeshBuildSource>& sources,
                                                          const Bounds& bounds) {
    auto geometry = std::make_shared<NavMeshGeometry>();
    // Sources reaching into the border of the columns shape their edges too.
    Bounds reach = TileAlignedBounds(settings, bounds);
    // Equals borderSize times cell size in MakeConfig. A smaller value would drop sources that the
    // border voxels of the outer tiles need.
    const float pad = (std::ceil(settings.agentRadius / settings.cellSize) + 3.0f) * settings.cellSize;
    reach.Expand(Vector3{pad * 2.0f, 0.0f, pad * 2.0f});
    for (const NavMeshBuildSource& s : sources) {
        // Height is not compared, because a tile spans its column's full height.
        const Bounds b = s.WorldBounds();
        if (b.Min().x > reach.Max().x || b.Max().x < reach.Min().x || b.Min().z > reach.Max().z ||
            b.Max().z < reach.Min().z)
            continue;
        geometry->Append(s);
    }
    return geometry;
}

NavMeshBuilder::Result NavMeshBuilder::BuildTiles(const NavMeshBuildSettings& settings,
                                                  const NavMeshGeometry& geometry, const Bounds& bounds,
                                                  bool parallel) {
    Result result;
    result.bounds = bounds;
    const std::string problem = settings.Validate();
    if (!problem.empty()) {
        Log::Error("Navigation build refused: {0}", problem);
        // Refused settings return no tiles and leave the failure count alone, whereas a box that
        // is too large reports its whole tile count as failed.
        return result;
    }
    const NavTileRange range = TilesTouching(settings, bounds);
    if (range.Count() > settings.maxTiles) {
        Log::Error("Navigation build refused: the box spans {0} tiles, more than the limit of {1}", range.Count(),
                   settings.maxTiles);
        result.failedTiles = range.Count();
        return result;
    }
    const int count = range.Count();
    result.tiles.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Tiles are stored row by row along x. For x 2..4 and z 5..6, index 4 is tile (3, 6), and
        // the bucket index below reverses this: (6 - 5) * 3 + (3 - 2) = 4.
        result.tiles[static_cast<size_t>(i)].x = range.x0 + i % range.Width();
        result.tiles[static_cast<size_t>(i)].z = range.z0 + i / range.Width();
    }

    // Bucket triangles by the columns their footprint (widened by the tile border) reaches.
    const rcConfig cfg = MakeConfig(settings);
    const float tw = settings.TileWorldSize();
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    std::vector<std::vector<int>> buckets(static_cast<size_t>(count));
    const int nt = geometry.TriangleCount();
    for (int t = 0; t < nt; ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const size_t v = static_cast<size_t>(geometry.triangles[static_cast<size_t>(t) * 3 + static_cast<size_t>(k)]);
            minX = std::min(minX, geometry.vertices[v * 3]);
            maxX = std::max(maxX, geometry.vertices[v * 3]);
            minZ = std::min(minZ, geometry.vertices[v * 3 + 2]);
            maxZ = std::max(maxZ, geometry.vertices[v * 3 + 2]);
        }
        // The padding puts a triangle into neighbouring columns too: with the defaults one
        // spanning 13 to 14 m lies in column 1 but also reaches column 0, as (13 - 1.2) / 12.8 is
        // below 1. Clamping to the range leaves the loops empty for triangles wholly outside it.
        const int x0 = std::max(range.x0, static_cast<int>(std::floor((minX - pad) / tw)));
        const int x1 = std::min(range.x1, static_cast<int>(std::floor((maxX + pad) / tw)));
        const int z0 = std::max(range.z0, static_cast<int>(std::floor((minZ - pad) / tw)));
        const int z1 = std::min(range.z1, static_cast<int>(std::floor((maxZ + pad) / tw)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                buckets[static_cast<size_t>((z - range.z0) * range.Width() + (x - range.x0))].push_back(t);
    }

    // Chars rather than vector<bool>, whose packed bits could not be written from several threads
    // at once.
    std::vector<char> ok(static_cast<size_t>(count), 1);
    // Each call writes only its own slots of `ok` and `result.tiles`, so no lock is needed. The
    // captures are references to locals, so the parallel branch has to complete before this
    // function goes on.
    auto body = [&](int i) {
        const size_t s = static_cast<size_t>(i);
        ok[s] = BuildTile(settings, cfg, geometry, buckets[s], result.tiles[s]) ? 1 : 0;
        if (!ok[s]) result.tiles[s].bytes.clear();
    };
    if (parallel && count > 1)
        JobSystem::ScheduleParallelFor(count, 1, body).Complete();
    else
        for (int i = 0; i < count; ++i) body(i);
    // Failed tiles keep their place in the result with empty bytes, so one bad column does not
    // discard the others.
    result.failedTiles = static_cast<int>(std::count(ok.begin(), ok.end(), 0));
    if (result.failedTiles > 0)
        Log::Error("Navigation build: {0} of {1} tiles failed and were left empty", result.failedTiles, count);
    return result;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources) {
    // Without sources there is no box to derive, so the data set is returned with no tiles set.
    if (sources.empty()) return std::make_shared<NavMeshData>(settings);
    return BuildNavMeshData(settings, sources, SourcesBounds(sources));
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources,
                                                              const Bounds& bounds) {
    // Checked here as well as in BuildTiles, because Snapshot divides by the cell size first and
    // because callers get null for refused settings.
    const std::string problem = settings.Validate();
    if (!problem.empty()) {
        Log::Error("Navigation build refused: {0}", problem);
        return nullptr;
    }
    auto data = std::make_shared<NavMeshData>(settings);
    const auto geometry = Snapshot(settings, sources, bounds);
    // Uses the workers but returns only when all tiles are finished, so the local snapshot
    // outlives its readers.
    Result built = BuildTiles(settings, *geometry, bounds, true);
    data->SetTiles(std::move(built.tiles), bounds);
    return data;
}

}  // namespace engine
