/*
 * Works at both ends of a fragmenter job: trims the removed list to cells that held voxels, and
 * later cuts the job's flat voxel output into one grid per box. Boxes carry no offsets, so each
 * start follows from the sizes before it.
 */
#include "voxel/jobs/quarrix/FragmentOutput.h"

#include "engine/core/Log.h"

namespace Quarrix {

void FilterRemoved(NativeArray<int>& removed, const NativeArray<Data::Voxel>& voxels) {
    const int cells = static_cast<int>(voxels.size());
    size_t kept = 0;
    for (size_t i = 0; i < removed.size(); ++i) {
        const int c = removed[i];
        // Compacts in place: kept never passes i, so no unread entry is overwritten. With cell 9
        // empty, {4, 9, 2} becomes {4, 2}.
        if (c >= 0 && c < cells && voxels[static_cast<size_t>(c)].active != 0) removed[kept++] = c;
    }
    removed.resize(kept);
}

FragmentGrids MakeFragmentGrids(const NativeArray<engine::Vector3Int>& lengths,
                                const NativeArray<Data::Voxel>& fragments, const Data::Palette& palette,
                                std::vector<engine::Vector3>& positions) {
    positions.clear();
    FragmentGrids grids;
    if (lengths.size() < 2) return grids;
    const size_t count = lengths.size() / 2;
    grids.reserve(count);
    positions.reserve(count);
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i) {
        const engine::Vector3Int lo = lengths[2 * i];
        const engine::Vector3Int size = lengths[2 * i + 1] - lo;
        const size_t cells = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(size.z);
        // The sign tests come first because a negative size turns huge when cast to size_t. One
        // bad box also discards the grids already made.
        if (size.x <= 0 || size.y <= 0 || size.z <= 0 || offset + cells > fragments.size()) {
            engine::Log::Error("Fragment output does not add up; no fragment made");
            grids.clear();
            positions.clear();
            return grids;
        }
        grids.push_back(std::make_unique<Data::VoxelData>(
            std::span<const Data::Voxel>(fragments.data() + offset, cells), palette, size));
        positions.emplace_back(static_cast<float>(lo.x), static_cast<float>(lo.y), static_cast<float>(lo.z));
        // A box from (1, 2, 3) to (3, 4, 4) has 2·2·1 = 4 cells, so the next one starts 4 entries
        // on.
        offset += cells;
    }
    return grids;
}

}  // namespace Quarrix
