#pragma once
// The piece search of the collapse pass: the sets of active voxels connected face to face. The result lists the
// pieces one after another, each followed by -1; within a piece the voxels come in breadth-first order from the
// piece's lowest index, trying the neighbours +x, +y, +z, -x, -y, -z; the pieces come in the order of their
// lowest index. With no active voxel the result is empty (it holds no -1).
// Threading: Execute runs on one worker; it reads `voxels` and writes `sortedVoxels` and its own marks only.

#include <span>

#include "engine/math/Vector3Int.h"

namespace Shardel {

/// Job record of CollapseBuilder.
struct CollapseJob {
    std::span<const int> voxels;    ///< 1 for an active voxel, 0 otherwise, in grid index order
    std::span<int> sortedVoxels;    ///< the result, at least voxels + pieces long
    int* resultLength = nullptr;    ///< entries written to sortedVoxels
    std::span<unsigned char> seen;  ///< one mark per cell, all 0 at the start
    engine::Vector3Int size;        ///< X, Y, Z
    int left = 0;                   ///< active voxels at the start

    /// The piece search.
    void Execute() const;
};

}  // namespace Shardel
