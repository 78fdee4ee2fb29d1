#pragma once
// A navigation data set: the built tiles of one box of the world, for one set of build settings. Built by
// NavMeshBuilder (at once) or by NavWorld::UpdateDataAsync (on a worker); added to and removed from a world,
// where data sets may overlap: in each tile column the tile that joined the world last is the one in use, so a
// local rebuild shadows the older surface under it and removing it shows that surface again.
// A data set belongs to at most one world at a time. Held by std::shared_ptr.
// Threading: main thread only; builds copy their input and hand back tiles on the main thread.

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshTile.h"

namespace engine {

class NavWorld;

/// How a build changes a data set's tiles.
enum class NavMeshUpdateMode {
    ReplaceAll,     ///< the data set becomes exactly the tile columns of the new box
    TilesInBounds,  ///< only the columns the box touches are rebuilt; the others stay as they are
};

/// Built tiles of a box of the world.
class NavMeshData {
public:
    /// An empty data set for `settings`.
    explicit NavMeshData(const NavMeshBuildSettings& buildSettings = {});
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    ~NavMeshData();

    /// The settings it is built with.
    const NavMeshBuildSettings& Settings() const { return settings; }
    /// The box its last build covered (the tile columns it touches are the data set's columns).
    Bounds GetBounds() const { return bounds; }
    /// Tile columns covered, columns without walkable surface included.
    int TileCount() const { return static_cast<int>(tiles.size()); }
    /// Polygons over all tiles.
    int PolygonCount() const;
    /// True when the data set covers column (x, z) (with or without a mesh there).
    bool CoversTile(int x, int z) const { return FindTile(x, z) >= 0; }
    /// The world it is added to, or nullptr.
    NavWorld* World() const { return world; }

private:
    friend class NavWorld;
    friend class NavMeshBuilder;

    /// Index of column (x, z) in `tiles`, or -1.
    int FindTile(int x, int z) const;
    /// Takes over `built`, sorted by column.
    void SetTiles(std::vector<NavMeshTile> built, const Bounds& box);

    NavMeshBuildSettings settings;
    Bounds bounds;
    std::vector<NavMeshTile> tiles;  ///< sorted by NavMeshTile::Key; byte buffers never move while added
    NavWorld* world = nullptr;
    uint64_t requested = 0;  ///< sequence number of the newest asynchronous build scheduled for it
    uint64_t applied = 0;    ///< sequence number of the build whose tiles it holds
};

}  // namespace engine
