/*
 * Keeps a shrinking list of cells without ever moving its entries. Build lays out the entries and
 * their lookup structures; removals then only clear a presence flag and lower the counts in the
 * tree. RemoveAt finds its entry by current position and Take by cell, and both go through Drop
 * and then RefreshListed, which keeps flags, counts and the bit per cell in agreement.
 */
#include "voxel/jobs/quarrix/RemovedVoxelList.h"

#include <algorithm>

namespace Quarrix {

void RemovedVoxelList::Build(const int* cells, int count, int gridCells) {
    entries.assign(cells, cells + count);
    alive.assign(static_cast<size_t>(count), 1);
    tree.resize(static_cast<size_t>(count) + 1);
    tree[0] = 0;
    // Node i covers the i & -i entries that end at i, so node 6 starts at 2.
    for (int i = 1; i <= count; ++i) tree[static_cast<size_t>(i)] = i & -i;  // every entry counts 1
    // With the cell in the high half and the position in the low half, sorting groups duplicates
    // of a cell in list order, which lets Take find the first occurrence.
    byCell.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        byCell[static_cast<size_t>(i)] = (static_cast<int64_t>(cells[i]) << 32) | static_cast<uint32_t>(i);
    if (!std::is_sorted(byCell.begin(), byCell.end())) std::sort(byCell.begin(), byCell.end());
    listed.assign((static_cast<size_t>(gridCells) + 63) / 64, 0);
    for (int i = 0; i < count; ++i) listed[static_cast<size_t>(cells[i]) >> 6] |= uint64_t{1} << (cells[i] & 63);
    present = count;
    topStep = 1;
    while (topStep * 2 <= count) topStep *= 2;
}

int RemovedVoxelList::PositionOf(int k) const {
    // Smallest position whose prefix count exceeds k.
    const int n = static_cast<int>(entries.size());
    // With four entries and position 1 dropped, k = 1 gives remaining 2: step 4 fails (3 present),
    // step 2 is taken (1 present), step 1 fails, and the result is position 2.
    int pos = 0;
    int remaining = k + 1;
    for (int step = topStep; step > 0; step >>= 1) {
        const int next = pos + step;
        if (next <= n && tree[static_cast<size_t>(next)] < remaining) {
            pos = next;
            remaining -= tree[static_cast<size_t>(next)];
        }
    }
    return pos;
}

void RemovedVoxelList::Drop(int position) {
    alive[static_cast<size_t>(position)] = 0;
    const int n = static_cast<int>(entries.size());
    for (int i = position + 1; i <= n; i += i & -i) --tree[static_cast<size_t>(i)];
    --present;
}

// Duplicates share one bit, so it is cleared only once no entry of the cell is still present.
void RemovedVoxelList::RefreshListed(int cell) {
    const int64_t key = static_cast<int64_t>(cell) << 32;
    for (auto it = std::lower_bound(byCell.begin(), byCell.end(), key); it != byCell.end() && (*it >> 32) == cell;
         ++it)
        if (alive[static_cast<size_t>(*it & 0xffffffff)]) return;
    listed[static_cast<size_t>(cell) >> 6] &= ~(uint64_t{1} << (cell & 63));
}

int RemovedVoxelList::RemoveAt(int k) {
    const int position = PositionOf(k);
    const int cell = entries[static_cast<size_t>(position)];
    Drop(position);
    RefreshListed(cell);
    return cell;
}

bool RemovedVoxelList::Take(int cell) {
    if (!Contains(cell)) return false;
    const int64_t key = static_cast<int64_t>(cell) << 32;
    for (auto it = std::lower_bound(byCell.begin(), byCell.end(), key); it != byCell.end() && (*it >> 32) == cell;
         ++it) {
        const int position = static_cast<int>(*it & 0xffffffff);
        if (alive[static_cast<size_t>(position)]) {
            Drop(position);
            RefreshListed(cell);
            return true;
        }
    }
    return false;
}

}  // namespace Quarrix
