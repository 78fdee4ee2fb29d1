#include "voxel/shardel/FragmentSeedSearch.h"

#include <algorithm>

namespace Shardel {

FragmentSeedSearch::FragmentSeedSearch(const VoxelData& g) : X(g.Size.x), plane(g.Size.x * g.Size.y), cells(g.Length()) {
    while (leaves < cells) leaves *= 2;
    tree.assign(static_cast<size_t>(2 * leaves), Min2{});
    for (int i = 0; i < cells; ++i)
        if (g[i].active)
            tree[static_cast<size_t>(leaves + i)] = {static_cast<uint16_t>(i % X), static_cast<uint16_t>((i % plane) / X)};
    for (int node = leaves - 1; node >= 1; --node) {
        const Min2& l = tree[static_cast<size_t>(2 * node)];
        const Min2& r = tree[static_cast<size_t>(2 * node + 1)];
        tree[static_cast<size_t>(node)] = {std::min(l.x, r.x), std::min(l.y, r.y)};
    }
}

void FragmentSeedSearch::Remove(int index) {
    if (index < 0 || index >= cells) return;
    int node = leaves + index;
    tree[static_cast<size_t>(node)] = Min2{};
    for (node /= 2; node >= 1; node /= 2) {
        const Min2& l = tree[static_cast<size_t>(2 * node)];
        const Min2& r = tree[static_cast<size_t>(2 * node + 1)];
        const Min2 m{std::min(l.x, r.x), std::min(l.y, r.y)};
        Min2& here = tree[static_cast<size_t>(node)];
        if (here.x == m.x && here.y == m.y) break;
        here = m;
    }
}

int FragmentSeedSearch::FirstBelow(int from, int px, int py) const {
    if (from >= cells) return -1;
    auto qualifies = [&](int node) {
        const Min2& m = tree[static_cast<size_t>(node)];
        return m.x < px || m.y < py;
    };
    // Climb from the leaf of `from` to the first node right of the path that qualifies, then descend to its
    // leftmost qualifying leaf.
    int node = leaves + from;
    if (qualifies(node)) return from;
    for (;;) {
        while (node & 1) {  // a right child: its right neighbours are above
            node /= 2;
            if (node <= 1) return -1;
        }
        ++node;  // the right sibling
        if (qualifies(node)) break;
    }
    while (node < leaves) node = qualifies(2 * node) ? 2 * node : 2 * node + 1;
    const int index = node - leaves;
    return index < cells ? index : -1;
}

int FragmentSeedSearch::Next() const {
    if (cells == 0 || X == 0) return -1;
    // The first active voxel: every real coordinate is below the marker of an empty cell.
    int pick = FirstBelow(0, kNone, kNone);
    while (pick >= 0) {
        const int next = FirstBelow(pick + 1, pick % X, (pick % plane) / X);
        if (next < 0) break;
        pick = next;
    }
    return pick;
}

}  // namespace Shardel
