#pragma once
// Finds the nearest active voxel of a grid without visiting the whole grid. The grid is cut into bricks of
// 4 x 4 x 4 cells, each with a bit per active cell; a search visits bricks in rings around the point and stops
// once no unvisited brick can hold a nearer voxel. The answer is the one a pass over every voxel in index order
// gives: the smallest squared distance below 999 (SqrDistance), the lowest index on ties, and a voxel only when
// the square root of that distance is at most the maximum distance.
//
// The index follows the grid through SetActive; a grid edited another way (or replaced) is picked up by
// Invalidate, and a grid other than the one the index was built for makes it rebuild itself.
// Threading: main thread only.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/shardel/VoxelData.h"

namespace Shardel {

class VoxelSearchIndex {
public:
    /// The squared distance of every nearest-voxel test: from `p` to the cell (x, y, z), in floats.
    static float SqrDistance(engine::Vector3 p, int x, int y, int z) {
        return (p - engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z))).SqrMagnitude();
    }
    /// The largest squared distance a search ever accepts, exclusive.
    static constexpr float kSearchLimit = 999.0f;

    /// Indexes `data` (one pass over the grid).
    void Rebuild(const VoxelData& data);
    /// Forgets the grid; the next search rebuilds.
    void Invalidate() { built = nullptr; }
    /// Rebuilds when the index is not up to date for `data`.
    void Ensure(const VoxelData& data) {
        if (built != data.Blocks.get() || builtLength != data.Blocks->size() || size != data.Size) Rebuild(data);
    }
    /// Records that the voxel at `index` became active or inactive.
    void SetActive(int index, bool active);
    /// Active voxels of the indexed grid.
    int ActiveCount() const { return activeCount; }

    /// The nearest active voxel to `point` (voxel coordinates) accepted by `accept(index)`, or -1.
    template <class Accept>
    int Nearest(const VoxelData& data, engine::Vector3 point, float maxDistance, Accept&& accept);
    int Nearest(const VoxelData& data, engine::Vector3 point, float maxDistance) {
        return Nearest(data, point, maxDistance, [](int) { return true; });
    }

    static constexpr int kBrick = 4;  ///< brick edge, cells

private:
    int BrickOf(int x, int y, int z) const { return x / kBrick + (y / kBrick + z / kBrick * bricks.y) * bricks.x; }

    const std::vector<Voxel>* built = nullptr;
    size_t builtLength = 0;
    engine::Vector3Int size;
    engine::Vector3Int bricks;
    std::vector<uint64_t> masks;  // bit lx + 4 * (ly + 4 * lz) per brick
    int activeCount = 0;
};

template <class Accept>
int VoxelSearchIndex::Nearest(const VoxelData& data, engine::Vector3 point, float maxDistance, Accept&& accept) {
    Ensure(data);
    if (!(maxDistance >= 0) || activeCount == 0) return -1;
    const double reach2 = static_cast<double>(maxDistance) * maxDistance;
    const double limit = (reach2 < kSearchLimit ? reach2 : static_cast<double>(kSearchLimit)) * (1 + 1e-6) + 1e-3;
    auto axisGap = [](double p, double lo, double hi) { return p < lo ? lo - p : (p > hi ? p - hi : 0.0); };
    {
        double gx = axisGap(point.x, 0, size.x - 1), gy = axisGap(point.y, 0, size.y - 1), gz = axisGap(point.z, 0, size.z - 1);
        if (gx * gx + gy * gy + gz * gz > limit) return -1;
    }
    float best = kSearchLimit;
    int found = -1;
    auto within = [&](double d2) { return d2 <= (best < limit ? static_cast<double>(best) : limit) * (1 + 1e-6) + 1e-3; };
    engine::Vector3Int centre;
    for (int a = 0; a < 3; ++a) {
        int c = static_cast<int>(std::lround(point[a]));
        c = c < 0 ? 0 : (c >= size[a] ? size[a] - 1 : c);
        centre[a] = c / kBrick;
    }
    for (int k = 0;; ++k) {
        if (k > 0) {
            // Cells outside the bricks within ring k - 1 are at least this far.
            double bound = std::numeric_limits<double>::infinity();
            for (int a = 0; a < 3; ++a) {
                const int lo = (centre[a] - (k - 1)) * kBrick, hi = (centre[a] + (k - 1)) * kBrick + kBrick - 1;
                if (lo - 1 >= 0) bound = std::min(bound, static_cast<double>(point[a]) - (lo - 1));
                if (hi + 1 <= size[a] - 1) bound = std::min(bound, static_cast<double>(hi + 1) - point[a]);
            }
            if (bound == std::numeric_limits<double>::infinity()) break;
            if (bound > 0 && !within(bound * bound)) break;
        }
        const int z0 = std::max(0, centre.z - k), z1 = std::min(bricks.z - 1, centre.z + k);
        const int y0 = std::max(0, centre.y - k), y1 = std::min(bricks.y - 1, centre.y + k);
        const int x0 = std::max(0, centre.x - k), x1 = std::min(bricks.x - 1, centre.x + k);
        for (int bz = z0; bz <= z1; ++bz)
            for (int by = y0; by <= y1; ++by) {
                const bool edgeZY = std::abs(bz - centre.z) == k || std::abs(by - centre.y) == k;
                for (int bx = x0; bx <= x1; ++bx) {
                    if (!edgeZY && std::abs(bx - centre.x) != k) {
                        bx = centre.x + k - 1;  // skip the ring's inside
                        continue;
                    }
                    uint64_t mask = masks[static_cast<size_t>(bx + (by + bz * bricks.y) * bricks.x)];
                    if (!mask) continue;
                    const int cx = bx * kBrick, cy = by * kBrick, cz = bz * kBrick;
                    const double gx = axisGap(point.x, cx, cx + kBrick - 1), gy = axisGap(point.y, cy, cy + kBrick - 1),
                                 gz = axisGap(point.z, cz, cz + kBrick - 1);
                    if (!within(gx * gx + gy * gy + gz * gz)) continue;
                    while (mask) {
                        const int bit = std::countr_zero(mask);
                        mask &= mask - 1;
                        const int x = cx + (bit & 3), y = cy + ((bit >> 2) & 3), z = cz + (bit >> 4);
                        const int index = x + (y + z * size.y) * size.x;
                        const float s = SqrDistance(point, x, y, z);
                        if ((s < best || (s == best && index < found)) && accept(index)) {
                            best = s;
                            found = index;
                        }
                    }
                }
            }
    }
    if (found < 0 || best == kSearchLimit || !(std::sqrt(best) <= maxDistance)) return -1;
    return found;
}

}  // namespace Shardel
