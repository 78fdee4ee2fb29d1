#pragma once
// Engine-internal: one built tile column of a navigation data set, and a rectangle of tile columns.
// Threading: a tile is filled by the build that makes it, then owned by one data set on the main thread.

#include <cstdint>
#include <vector>

namespace engine {

/// One tile column: the serialised tile (empty when nothing is walkable there) and its coordinates.
struct NavMeshTile {
    int x = 0;                          ///< tile column along world x
    int z = 0;                          ///< tile column along world z
    std::vector<unsigned char> bytes;   ///< the tile as the mesh library reads it; empty for a column without mesh
    int polygons = 0;                   ///< polygons in the tile
    uint64_t stamp = 0;                 ///< when it joined its world; the newest tile of a column wins

    /// Key of a column for maps and sorting.
    static int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) | static_cast<uint32_t>(z); }
    int64_t Key() const { return Key(x, z); }
};

/// An inclusive rectangle of tile columns.
struct NavTileRange {
    int x0 = 0;  ///< first column along x
    int z0 = 0;  ///< first column along z
    int x1 = -1; ///< last column along x (x1 < x0 when empty)
    int z1 = -1; ///< last column along z

    bool Empty() const { return x1 < x0 || z1 < z0; }
    int Width() const { return Empty() ? 0 : x1 - x0 + 1; }
    int Depth() const { return Empty() ? 0 : z1 - z0 + 1; }
    int Count() const { return Width() * Depth(); }
    bool Contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

}  // namespace engine
