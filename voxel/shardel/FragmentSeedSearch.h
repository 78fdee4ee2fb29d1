#pragma once
// The start voxel of the next run-time fragment without a pass over the whole grid. The pick visits the active
// voxels in index order: the first one is picked, and each later one replaces the pick when one of its
// coordinates is smaller than the pick's. A later index never has a smaller z, so the next replacement is the
// first later active voxel with a smaller x or y; a tree over the cells keeps the least x and y of the active
// voxels below each node, which finds it in a logarithmic number of steps.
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
    static constexpr uint16_t kNone = 0xffff;
    struct Min2 {
        uint16_t x = kNone, y = kNone;
    };
    /// First active index >= from whose x < px or y < py; -1 when none.
    int FirstBelow(int from, int px, int py) const;

    int X = 0, plane = 0, cells = 0, leaves = 1;
    std::vector<Min2> tree;  // heap layout: node 1 is the root, leaf i is node leaves + i
};

}  // namespace Shardel
