/*
 * Flood-fills the active cells piece by piece, with the output array itself serving as the queue.
 * In a 4 x 1 x 1 grid with flags 1, 1, 0, 1 the result is 0, 1, -1, 3, -1 and the length 5.
 */
#include "voxel/shardel/CollapseJob.h"

namespace Shardel {

void CollapseJob::Execute() const {
    int n = 0;
    *resultLength = 0;
    const int cells = static_cast<int>(voxels.size());
    if (left < 1 || cells == 0 || size.x <= 0 || size.y <= 0 || size.z <= 0) return;
    const int X = size.x, Y = size.y, Z = size.z, plane = X * Y;
    if (static_cast<long long>(plane) * Z != cells) return;
    int cursor = 0;  // every index below it is inactive or in the result
    for (;;) {
        while (cursor < cells && (voxels[static_cast<size_t>(cursor)] != 1 || seen[static_cast<size_t>(cursor)]))
            ++cursor;
        if (cursor >= cells) break;
        int head = n;
        sortedVoxels[static_cast<size_t>(n++)] = cursor;
        seen[static_cast<size_t>(cursor)] = 1;
        auto visit = [&](int j) {
            if (voxels[static_cast<size_t>(j)] == 1 && !seen[static_cast<size_t>(j)]) {
                seen[static_cast<size_t>(j)] = 1;
                sortedVoxels[static_cast<size_t>(n++)] = j;
            }
        };
        // Entries from head up to n are found but not yet expanded; the piece is complete when
        // head catches up.
        for (; head < n; ++head) {
            const int i = sortedVoxels[static_cast<size_t>(head)];
            const int x = i % X, y = (i % plane) / X, z = i / plane;
            // The bounds tests keep a step from wrapping into another row: with X = 4, cell 3 has
            // no +x neighbour, and index 4 starts the next row.
            if (x + 1 < X) visit(i + 1);
            if (y + 1 < Y) visit(i + X);
            if (z + 1 < Z) visit(i + plane);
            if (x > 0) visit(i - 1);
            if (y > 0) visit(i - X);
            if (z > 0) visit(i - plane);
        }
        sortedVoxels[static_cast<size_t>(n++)] = -1;
    }
    *resultLength = n;
}

}  // namespace Shardel
