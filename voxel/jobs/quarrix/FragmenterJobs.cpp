/*
 * Turns the cells a removal took into fragments: one box, a series of small chunks, or single cell
 * positions. Each job trims its list with FilterRemoved, loads what is left into the scratch list
 * and takes cells out of it as they are used, so that chunks do not share a cell. The two random
 * jobs depend on the order of draws from their seed; an extra or moved draw changes the fragments
 * that follow.
 */
#include "voxel/jobs/quarrix/FragmenterJobs.h"

#include <algorithm>
#include <cmath>

#include "voxel/jobs/quarrix/FragmentOutput.h"
#include "voxel/jobs/quarrix/FragmentRandom.h"
#include "voxel/jobs/quarrix/VoxelData.h"

namespace Quarrix {

using Data::Voxel;
using engine::Vector3Int;

void SingleFragmenterJob::Execute() {
    outputFragments->clear();
    outputLengths->clear();
    FilterRemoved(*removedVoxels, *voxels);
    if (removedVoxels->empty()) return;

    Vector3Int lo = CellOf((*removedVoxels)[0], indexLength);
    Vector3Int hi = lo;
    for (int index : *removedVoxels) {
        const Vector3Int c = CellOf(index, indexLength);
        lo = Vector3Int::Min(lo, c);
        hi = Vector3Int::Max(hi, c);
    }
    outputLengths->push_back(lo);
    // The maximum is stored exclusive: a single voxel at (2, 0, 5) gives (2, 0, 5) and (3, 1, 6),
    // a box of one cell.
    outputLengths->push_back(hi + Vector3Int::one);

    list->Build(removedVoxels->data(), static_cast<int>(removedVoxels->size()), static_cast<int>(voxels->size()));
    for (int z = lo.z; z <= hi.z; ++z)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x) {
                const int index = Data::VoxelData::To1D(x, y, z, indexLength);
                outputFragments->push_back(list->Take(index) ? (*voxels)[static_cast<size_t>(index)]
                                                             : Voxel::emptyVoxel);
            }
}

void SphereFragmenterJob::Execute() {
    outputFragments->clear();
    outputLengths->clear();
    FilterRemoved(*removedVoxels, *voxels);
    const int n = static_cast<int>(removedVoxels->size());
    FragmentRandom random(seed);
    if (n == 0) return;
    list->Build(removedVoxels->data(), n, static_cast<int>(voxels->size()));

    const Vector3Int s = indexLength;
    for (int repeat = 0; repeat < n && !list->Empty(); ++repeat) {
        const int k = static_cast<int>(random.NextBelow(static_cast<uint32_t>(list->Count())));
        const Vector3Int c = CellOf(list->CellAt(k), s);
        // The limits 5 and 10 give radii 5 to 9. Without the lower clamp a radius of -1 would make
        // a box with no cells, and MakeFragmentGrids would then drop all the fragments.
        const int r = std::clamp(random.Between(sphereMin, sphereMax), 0, kMaxChunkRadius);
        outputLengths->push_back(c);
        outputLengths->push_back(c + Vector3Int(r + 1, r + 1, r + 1));
        for (int dz = 0; dz <= r; ++dz)
            for (int dy = 0; dy <= r; ++dy)
                for (int dx = 0; dx <= r; ++dx) {
                    const int x = c.x + dx, y = c.y + dy, z = c.z + dz;
                    bool taken = false;
                    // For r = 5 the chunk reaches 2 cells along an axis (4 <= 5, but 9 > 5) inside
                    // a box of 6³ = 216 cells. The grid limits are tested before To1D, since an x
                    // past the row's end would index a cell of another row.
                    if (dx * dx + dy * dy + dz * dz <= r && x < s.x && y < s.y && z < s.z) {
                        const int index = Data::VoxelData::To1D(x, y, z, s);
                        if (list->Take(index)) {
                            outputFragments->push_back((*voxels)[static_cast<size_t>(index)]);
                            taken = true;
                        }
                    }
                    // Cells beyond the radius, the grid or the list still take an entry, because
                    // MakeFragmentGrids finds the next box by counting full boxes.
                    if (!taken) outputFragments->push_back(Voxel::emptyVoxel);
                }
    }
}

float VoxelFragmenterJob::ClampCover(float value) {
    // std::clamp would pass NaN through, and converting it to int in CountFor is undefined.
    if (std::isnan(value)) return 1.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// A cover of 0.5 takes 2 of 5 cells (2.5 rounds to 2) and 4 of 7 (3.5 rounds to 4).
int VoxelFragmenterJob::CountFor(float value, int n) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(value * static_cast<float>(n)));
}

void VoxelFragmenterJob::Execute() {
    outputVoxels->clear();
    FilterRemoved(*removedVoxels, *voxels);
    const int n = static_cast<int>(removedVoxels->size());
    cover = ClampCover(cover);
    const int k = CountFor(cover, n);
    FragmentRandom random(seed);
    if (n == 0) return;
    list->Build(removedVoxels->data(), n, static_cast<int>(voxels->size()));
    for (int i = 0; i < k && !list->Empty(); ++i) {
        const int position = static_cast<int>(random.NextBelow(static_cast<uint32_t>(list->Count())));
        outputVoxels->push_back(CellOf(list->RemoveAt(position), indexLength));
    }
}

}  // namespace Quarrix
