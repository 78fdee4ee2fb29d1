#include "voxel/shardel/FragmentSeedSearch.h"

#include <algorithm>

namespace Shardel {

FragmentSeedSearch::FragmentSeedSearch(const VoxelData& g)
    : grid(g), X(g.Size.x), plane(g.Size.x * g.Size.y), cells(g.Length()) {
    blocks = (cells + kBlock - 1) / kBlock;
    while (leaves < blocks) leaves *= 2;
    tree.assign(static_cast<size_t>(2 * leaves), Min2{});
    for (int b = 0; b < blocks; ++b) RefreshBlock(b);
}

void FragmentSeedSearch::RefreshBlock(int block) {
    Min2 m;
    const int end = std::min(cells, (block + 1) * kBlock);
    for (int i = block * kBlock; i < end; ++i)
        if (grid[i].active) {
            m.x = std::min<uint16_t>(m.x, static_cast<uint16_t>(i % X));
            m.y = std::min<uint16_t>(m.y, static_cast<uint16_t>((i % plane) / X));
        }
    int node = leaves + block;
    tree[static_cast<size_t>(node)] = m;
    for (node /= 2; node >= 1; node /= 2) {
        const Min2& l = tree[static_cast<size_t>(2 * node)];
        const Min2& r = tree[static_cast<size_t>(2 * node + 1)];
        tree[static_cast<size_t>(node)] = {std::min(l.x, r.x), std::min(l.y, r.y)};
    }
}

void FragmentSeedSearch::Remove(int index) {
    if (index < 0 || index >= cells) return;
    RefreshBlock(index / kBlock);
}

int FragmentSeedSearch::FindBlock(int node, int lo, int hi, int fromBlock, int px, int py) const {
    if (hi < fromBlock || lo >= blocks) return -1;
    const Min2& m = tree[static_cast<size_t>(node)];
    if (!(m.x < px || m.y < py)) return -1;
    if (lo == hi) return lo;
    const int mid = (lo + hi) / 2;
    const int left = FindBlock(2 * node, lo, mid, fromBlock, px, py);
    return left >= 0 ? left : FindBlock(2 * node + 1, mid + 1, hi, fromBlock, px, py);
}

int FragmentSeedSearch::FirstBelow(int from, int px, int py) const {
    if (from >= cells) return -1;
    const int firstBlock = from / kBlock;
    auto scan = [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            if (grid[i].active && (i % X < px || (i % plane) / X < py)) return i;
        return -1;
    };
    const int head = scan(from, std::min(cells, (firstBlock + 1) * kBlock));
    if (head >= 0) return head;
    const int block = FindBlock(1, 0, leaves - 1, firstBlock + 1, px, py);
    if (block < 0) return -1;
    return scan(block * kBlock, std::min(cells, (block + 1) * kBlock));
}

int FragmentSeedSearch::Next() const {
    if (cells == 0 || X == 0) return -1;
    // The first active voxel: every real coordinate is below the marker of an empty block.
    int pick = FirstBelow(0, kNone, kNone);
    while (pick >= 0) {
        const int next = FirstBelow(pick + 1, pick % X, (pick % plane) / X);
        if (next < 0) break;
        pick = next;
    }
    return pick;
}

}  // namespace Shardel
