/*
 * Keeps a data set's tiles ordered by column key, which SetTiles establishes and FindTile relies
 * on for its binary search.
 */
#include "engine/nav/NavMeshData.h"

#include <algorithm>

#include "engine/nav/NavWorld.h"

namespace engine {

NavMeshData::NavMeshData(const NavMeshBuildSettings& buildSettings) : settings(buildSettings) {}

NavMeshData::~NavMeshData() = default;

int NavMeshData::PolygonCount() const {
    int n = 0;
    for (const NavMeshTile& t : tiles) n += t.polygons;
    return n;
}

int NavMeshData::FindTile(int x, int z) const {
    const int64_t key = NavMeshTile::Key(x, z);
    auto it = std::lower_bound(tiles.begin(), tiles.end(), key,
                               [](const NavMeshTile& t, int64_t k) { return t.Key() < k; });
    // The search stops at the first key not below the wanted one, which may belong to another
    // column, so the key is compared again.
    if (it == tiles.end() || it->Key() != key) return -1;
    return static_cast<int>(it - tiles.begin());
}

void NavMeshData::SetTiles(std::vector<NavMeshTile> built, const Bounds& box) {
    // Sorting comes before the move, so `tiles` is never seen unsorted.
    std::sort(built.begin(), built.end(), [](const NavMeshTile& a, const NavMeshTile& b) { return a.Key() < b.Key(); });
    tiles = std::move(built);
    bounds = box;
}

}  // namespace engine
