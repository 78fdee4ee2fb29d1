/*
 * Splits a grid into fragments by repeatedly growing a sphere around a seed voxel, and writes such
 * a table as text. Two structures track what is still unclaimed, the working copy and the seed
 * search, and both are updated for every voxel taken. The radii come from the global random
 * source, so the same grid can give different tables.
 */
#include "voxel/shardel/FragmentTable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "voxel/shardel/FragmentSeedSearch.h"
#include "voxel/shardel/SimpleSphere.h"

namespace Shardel {

std::optional<std::vector<std::vector<int>>> FragmentTable::Compute(const VoxelData& grid, float radiusMin,
                                                                    float radiusMax) {
    // Claimed voxels are cleared in this copy, which leaves the caller's grid as it was.
    VoxelData work = grid.DeepCopy();
    FragmentSeedSearch seeds(work);
    const int cells = work.Length();
    std::vector<std::vector<int>> fragments;
    int k = 0;
    for (int s = seeds.Next(); s != -1; s = seeds.Next()) {
        // Reached when the fragments are as many as the cells, as when 8 active voxels in 8 cells
        // each end up alone. A grid without cells also ends in nullopt, while one with cells but
        // no active voxel gives an empty table.
        if (k >= cells) break;
        const engine::Vector3Int c = work.Cell(s);
        const SimpleSphere sphere(engine::Vector3(c), engine::Random::Range(radiusMin, radiusMax));
        // Every cell inside the sphere lies in its bounding box; the box is walked in index order.
        const float r = std::abs(sphere.radius);
        // Rounded up so that the box covers the sphere: radius 2.5 reaches 3 cells each way. A
        // radius that is not finite leaves only the start cell to test.
        const int reach = std::isfinite(r) ? static_cast<int>(std::ceil(r)) : 0;
        std::vector<int> list;
        for (int z = std::max(0, c.z - reach); z <= std::min(work.Size.z - 1, c.z + reach); ++z)
            for (int y = std::max(0, c.y - reach); y <= std::min(work.Size.y - 1, c.y + reach); ++y)
                for (int x = std::max(0, c.x - reach); x <= std::min(work.Size.x - 1, c.x + reach); ++x) {
                    const int i = work.Index(x, y, z);
                    if (!work[i].active || !sphere.IsInsideSphere(engine::Vector3(engine::Vector3Int(x, y, z)))) continue;
                    list.push_back(i);
                    work[i] = Voxel::Removed();
                    // Without this the search would offer the claimed voxel as a seed again.
                    seeds.Remove(i);
                }
        fragments.push_back(std::move(list));
        ++k;
    }
    if (k >= cells) return std::nullopt;
    return fragments;
}

std::string FragmentTable::ToText(const std::vector<std::vector<int>>& fragments) {
    std::string text;
    for (size_t f = 0; f < fragments.size(); ++f) {
        if (f) text += ';';
        for (size_t i = 0; i < fragments[f].size(); ++i) {
            if (i) text += ',';
            text += std::to_string(fragments[f][i]);
        }
    }
    return text;
}

}  // namespace Shardel
