#pragma once
// Applies a labelling to the object's grid on the main thread: every cell labelled 2 or more (loose) is emptied.
// Threading: main thread.

#include <algorithm>

#include "voxel/jobs/quarrix/IVoxIsolation.h"

namespace Quarrix {

struct VoxelOverride {
    NativeArray<Data::Voxel>* voxels = nullptr;  ///< the object's own grid
    const LabelBuffer* data = nullptr;           ///< the labels

    /// Empties the loose cells; returns how many active cells it emptied.
    int Execute() const {
        const size_t n = std::min(voxels->size(), data->size());
        int emptied = 0;
        for (size_t i = 0; i < n; ++i)
            if ((*data)[i] > 1) {
                emptied += (*voxels)[i].active != 0;
                (*voxels)[i] = Data::Voxel::emptyVoxel;
            }
        return emptied;
    }
};

}  // namespace Quarrix
