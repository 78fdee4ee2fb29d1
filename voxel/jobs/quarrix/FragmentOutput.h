#pragma once
// Pieces shared by the fragmenters and the isolation processor: the first step of every fragmenter job and the
// conversion of boxed output into grids.
//
// Boxed output: `lengths` holds two entries per fragment (its minimum cell and its exclusive maximum), and
// `fragments` holds each fragment's box of voxels in the same order, x fastest, then y, then z, with empty cells
// where the fragment has none.
// Threading: FilterRemoved runs inside a job; MakeFragmentGrids on the main thread after the job completed.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/IFragmenter.h"
#include "voxel/jobs/quarrix/NativeMemory.h"
#include "voxel/jobs/quarrix/Voxel.h"

namespace Quarrix {

/// Drops, keeping the order of the rest, every listed cell that is outside the grid or empty in `voxels`: what
/// remains are the voxels a removal really took.
void FilterRemoved(NativeArray<int>& removed, const NativeArray<Data::Voxel>& voxels);

/// The coordinates of cell `index` in a grid of `size`.
inline engine::Vector3Int CellOf(int index, engine::Vector3Int size) {
    const int layer = size.x * size.y;
    return {index % size.x, (index % layer) / size.x, index / layer};
}

/// One grid per boxed fragment, each with a new copy of `palette`, and each fragment's minimum cell in
/// `positions`. No grid (and no position) when fewer than two entries exist or the boxes do not add up.
FragmentGrids MakeFragmentGrids(const NativeArray<engine::Vector3Int>& lengths,
                                const NativeArray<Data::Voxel>& fragments, const Data::Palette& palette,
                                std::vector<engine::Vector3>& positions);

}  // namespace Quarrix
