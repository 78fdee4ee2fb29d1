#pragma once
// A managed copy of a grid, as the model cache keeps it.
// Threading: main thread.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/Voxel.h"

namespace Quarrix {

/// Voxels, palette and size of a grid in ordinary memory; never released explicitly.
class CachedVoxelData {
public:
    std::vector<Data::Voxel> voxels;    ///< lx·ly·lz cells in grid order
    std::vector<engine::Color> palette;  ///< palette entries
    engine::Vector3Int length;           ///< cells per axis

    /// A new record with new arrays; each voxel copied with CreateCopy (its normal becomes 0).
    [[nodiscard]] CachedVoxelData GetCopy() const;
};

}  // namespace Quarrix
