/*
 * Keeps one 64-bit mask per brick in step with the grid. Rebuild fills the masks in one pass, and
 * SetActive then changes single bits, so a changed voxel costs no new pass. Both must place a cell
 * in the same brick and bit, or searches would miss it.
 */
#include "voxel/shardel/VoxelSearchIndex.h"

namespace Shardel {

void VoxelSearchIndex::Rebuild(const VoxelData& data) {
    built = data.Blocks.get();
    builtLength = data.Blocks->size();
    size = data.Size;
    // Rounded up so that a partial brick at the edge counts: 10 cells give (10 + 3) / 4 = 3
    // bricks.
    bricks = {(size.x + kBrick - 1) / kBrick, (size.y + kBrick - 1) / kBrick, (size.z + kBrick - 1) / kBrick};
    const long long count = static_cast<long long>(bricks.x) * bricks.y * bricks.z;
    masks.assign(count > 0 ? static_cast<size_t>(count) : 0, 0);
    activeCount = 0;
    if (builtLength != static_cast<size_t>(static_cast<long long>(size.x) * size.y * size.z)) {
        // A grid whose array does not match its size is searched as empty.
        size = {};
        bricks = {};
        masks.clear();
        return;
    }
    const Voxel* v = data.Blocks->data();
    int i = 0;
    for (int z = 0; z < size.z; ++z)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x, ++i)
                if (v[i].active) {
                    // Cell (5, 2, 7) lies in brick (1, 0, 1) at bit 1 + 4 * (2 + 4 * 3) = 57.
                    masks[static_cast<size_t>(BrickOf(x, y, z))] |= uint64_t(1) << ((x & 3) + 4 * ((y & 3) + 4 * (z & 3)));
                    ++activeCount;
                }
}

void VoxelSearchIndex::SetActive(int index, bool active) {
    if (!built || index < 0 || static_cast<size_t>(index) >= builtLength) return;
    const int plane = size.x * size.y;
    const int x = index % size.x, y = (index % plane) / size.x, z = index / plane;
    uint64_t& mask = masks[static_cast<size_t>(BrickOf(x, y, z))];
    const uint64_t bit = uint64_t(1) << ((x & 3) + 4 * ((y & 3) + 4 * (z & 3)));
    // Only real changes count, so repeating a call leaves activeCount as it is.
    if (active && !(mask & bit)) {
        mask |= bit;
        ++activeCount;
    } else if (!active && (mask & bit)) {
        mask &= ~bit;
        --activeCount;
    }
}

}  // namespace Shardel
