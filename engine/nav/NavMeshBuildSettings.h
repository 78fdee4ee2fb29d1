#pragma once
// How a navigation mesh is built for one kind of agent: the agent's size and reach, the voxel resolution and the
// tile grid. Every data set in one navigation world shares the tile grid (tile size times cell size, anchored at
// the world origin), so tiles of different data sets line up and can replace each other.
// Threading: a plain value; copies may be handed to worker threads.

#include <string>

namespace engine {

/// Build parameters of agent type 0.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;         ///< metres; walkable areas keep this far from walls
    float agentHeight = 2.0f;         ///< metres of free space above a walkable surface
    float agentClimb = 0.4f;          ///< metres; the highest step an agent walks up
    float agentSlope = 45.0f;         ///< degrees; steeper surfaces are not walkable
    float cellSize = 0.2f;            ///< metres per voxel across
    float cellHeight = 0.1f;          ///< metres per voxel up
    int tileSize = 64;                ///< voxels per tile edge
    float minRegionArea = 2.0f;       ///< square metres; smaller isolated islands are dropped
    float maxEdgeLength = 12.0f;      ///< metres; longer outline edges are split
    float maxSimplificationError = 1.3f;  ///< voxels an outline may stray from the voxel border
    int maxTiles = 1024;              ///< tiles the world can hold at once (a power of two is used)
    int maxPolysPerTile = 4096;       ///< polygons one tile can hold (a power of two is used)

    /// Edge length of one tile, metres.
    float TileWorldSize() const { return static_cast<float>(tileSize) * cellSize; }

    /// Empty when the settings can be built with; otherwise the reason (sizes out of range, ids too wide).
    std::string Validate() const;

    /// True when data built with `other` can join a world built with these settings (same tile grid).
    bool SameTileGrid(const NavMeshBuildSettings& other) const;
};

}  // namespace engine
