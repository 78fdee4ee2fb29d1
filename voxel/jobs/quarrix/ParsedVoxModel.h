#pragma once
// One model of a VOX file as the grid builder reads it: a size and a list of voxels in file order, in grid axes
// (the parser has already mapped the file's axes, see voxel/quarrix/README.md).
// Threading: a plain value.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Quarrix {

/// A model: its size in cells (integer values) and its voxels.
struct ParsedVoxModel {
    /// One voxel of the model.
    struct ModelVoxel {
        engine::Vector3 position;  ///< cell coordinates (integer values)
        engine::Color color;       ///< components 0..255
    };
    engine::Vector3 size;            ///< cells per axis (integer values)
    std::vector<ModelVoxel> voxels;  ///< in file order
};

}  // namespace Quarrix
