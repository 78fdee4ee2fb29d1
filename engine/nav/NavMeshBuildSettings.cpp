/*
 * Checks build settings before use and compares tile grids between them.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include <bit>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::string NavMeshBuildSettings::Validate() const {
    // The negated comparisons also refuse NaN, which a plain `<=` test would let through.
    if (!(cellSize > 0.0f) || !(cellHeight > 0.0f)) return "cell size and cell height must be positive";
    if (!(agentRadius >= 0.0f) || !(agentHeight > 0.0f) || !(agentClimb >= 0.0f))
        return "agent radius, height and climb must be positive";
    if (!(agentSlope >= 0.0f && agentSlope < 90.0f)) return "agent slope must be in [0, 90) degrees";
    if (tileSize < 16 || tileSize > 1024) return "tile size must be 16..1024 voxels";
    if (maxTiles < 1 || maxPolysPerTile < 1) return "tile and polygon limits must be positive";
    // Polygon refs are 32 bits: tile index, polygon index and at least 10 bits of salt against stale refs.
    const int tileBits = std::bit_width(std::bit_ceil(static_cast<unsigned>(maxTiles)) - 1u);
    const int polyBits = std::bit_width(std::bit_ceil(static_cast<unsigned>(maxPolysPerTile)) - 1u);
    // The default 1024 tiles need 10 bits and 4096 polygons 12, exactly the 22 allowed; 1025 tiles
    // round up to 2048, need 11 and fail.
    if (tileBits + polyBits > 22)
        return Format("maxTiles {0} and maxPolysPerTile {1} leave too few bits for polygon refs", {maxTiles,
                      maxPolysPerTile});
    return {};
}

bool NavMeshBuildSettings::SameTileGrid(const NavMeshBuildSettings& other) const {
    // Only the product counts: 64 voxels of 0.2 m match 128 of 0.1 m.
    return std::abs(TileWorldSize() - other.TileWorldSize()) < 1e-5f;
}

}  // namespace engine
