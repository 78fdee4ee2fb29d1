#pragma once
// Builds navigation tiles from sources: copies their geometry (main thread), voxelises each tile column of a box
// and turns it into mesh tiles (any thread). A box selects whole tile columns, and every column is built from
// all geometry in it, top to bottom, so tiles from different builds of the same place replace each other
// cleanly.
//
// Threading: BuildNavMeshData and Snapshot read meshes and run on the main thread. BuildTiles reads only its
// geometry snapshot and may run on any thread; with `parallel` it spreads tiles over the job system.

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshTile.h"

namespace engine {

/// Navigation mesh builds.
class NavMeshBuilder {
public:
    NavMeshBuilder() = delete;

    /// A new data set over the bounds of every source, built at once (main thread, blocks; tiles in parallel).
    /// Null when the settings are invalid.
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources);
    /// A new data set over the tile columns `bounds` touches.
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources,
                                                         const Bounds& bounds);

    /// The tile columns a world box touches (a box edge on a column border does not reach the next column).
    static NavTileRange TilesTouching(const NavMeshBuildSettings& settings, const Bounds& bounds);
    /// The box of the tile columns `bounds` touches, with the height of `bounds`.
    static Bounds TileAlignedBounds(const NavMeshBuildSettings& settings, const Bounds& bounds);
    /// The world box around every source.
    static Bounds SourcesBounds(const std::vector<NavMeshBuildSource>& sources);

    /// What a build of tiles produced.
    struct Result {
        std::vector<NavMeshTile> tiles;  ///< one per column of the box, empty columns included
        Bounds bounds;                   ///< the box built
        int failedTiles = 0;             ///< columns that could not be built (logged; left empty)
    };

    /// Main thread: copies the world-space triangles of the sources that reach the tile columns of `bounds`.
    static std::shared_ptr<NavMeshGeometry> Snapshot(const NavMeshBuildSettings& settings,
                                                     const std::vector<NavMeshBuildSource>& sources,
                                                     const Bounds& bounds);
    /// Any thread: builds every tile column `bounds` touches from `geometry`.
    static Result BuildTiles(const NavMeshBuildSettings& settings, const NavMeshGeometry& geometry,
                             const Bounds& bounds, bool parallel);
};

}  // namespace engine

// Tile pipeline, per column: the column's box is widened by a border of (radius + 3) voxels so that neighbouring
// tiles agree on their shared edges; triangles steeper than the slope limit are kept as solid but not walkable;
// low obstacles within the climb height are walked over, ledges and spans with less than the agent's height of
// headroom are dropped, and the walkable area is eroded by the radius. Regions come from the watershed
// partition (best outlines for open ground and rooms), then outlines, polygons of up to 6 vertices, and a
// detail mesh for heights. Polygon flags carry the area as bit `area`, which is how agent area masks filter.
