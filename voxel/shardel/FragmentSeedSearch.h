#pragma once
// The start voxel of the next run-time fragment without a pass over the whole grid. The pick visits the active
// voxels in index order: the first one is picked, and each later one replaces the pick when one of its
// coordinates is smaller than the pick's. A later index never has a smaller z, so the next replacement is the
// first later active voxel with a smaller x or y; blocks of 64 indices keep the least x and y of their active
// voxels in a tree, which finds it in a few steps.
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "voxel/shardel/VoxelData.h"

namespace Shardel {

class FragmentSeedSearch {
public:
    /// Indexes the active voxels of `grid`.
    explicit FragmentSeedSearch(const VoxelData& grid);
    /// Records that the voxel at `index` became inactive.
    void Remove(int index);
    /// The pick described above, or -1 when no voxel is active.
    int Next() const;

private:
    static constexpr int kBlock = 64;
    static constexpr uint16_t kNone = 0xffff;
    struct Min2 {
        uint16_t x = kNone, y = kNone;
    };
    void RefreshBlock(int block);
    /// First active index >= from whose x < px or y < py; -1 when none.
    int FirstBelow(int from, int px, int py) const;
    int FindBlock(int node, int lo, int hi, int fromBlock, int px, int py) const;

    VoxelData grid;
    int X = 0, plane = 0, cells = 0, blocks = 0, leaves = 1;
    std::vector<Min2> tree;  // heap layout over `leaves` leaves
};

}  // namespace Shardel
