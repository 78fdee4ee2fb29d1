#pragma once
// A model's voxel grid: its size and a flat array of voxels, cell (x, y, z) at index x + (y + z * Y) * X.
// The record is passed by value, but copies share one voxel array: an owner handed a copy sees the live grid.
// Threading: main thread only (mesh builders copy what they need when they start).

#include <memory>
#include <vector>

#include "engine/math/Vector3Int.h"
#include "voxel/shardel/Voxel.h"

namespace Shardel {

/// The grid of one voxel object.
struct VoxelData {
    engine::Vector3Int Size;                     ///< X, Y, Z in cells
    std::shared_ptr<std::vector<Voxel>> Blocks;  ///< X * Y * Z voxels, never null

    /// An empty grid (size 0, no voxels).
    VoxelData() : Blocks(std::make_shared<std::vector<Voxel>>()) {}
    VoxelData(engine::Vector3Int size, std::shared_ptr<std::vector<Voxel>> blocks)
        : Size(size), Blocks(blocks ? std::move(blocks) : std::make_shared<std::vector<Voxel>>()) {}
    /// A grid of `size` removed voxels.
    explicit VoxelData(engine::Vector3Int size);

    /// 1 for each active voxel and 0 otherwise, in index order.
    std::vector<int> GetVoxels() const;

    /// Number of cells (the array's length).
    int Length() const { return static_cast<int>(Blocks->size()); }
    /// Index of a cell; the caller keeps it inside the grid.
    int Index(int x, int y, int z) const { return x + (y + z * Size.y) * Size.x; }
    /// Cell of an index (z = i / (X * Y), y = (i mod X * Y) / X, x = i mod X).
    engine::Vector3Int Cell(int index) const {
        const int plane = Size.x * Size.y;
        return {index % Size.x, (index % plane) / Size.x, index / plane};
    }
    /// True when (x, y, z) lies inside the grid.
    bool Contains(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < Size.x && y < Size.y && z < Size.z;
    }
    Voxel& operator[](int index) { return (*Blocks)[static_cast<size_t>(index)]; }
    const Voxel& operator[](int index) const { return (*Blocks)[static_cast<size_t>(index)]; }

    /// A new grid of the same size holding a copy of every voxel.
    VoxelData DeepCopy() const;
};

}  // namespace Shardel
