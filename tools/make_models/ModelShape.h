#pragma once
// A voxel model filled cell by cell from a function, for the model tools.

#include <cstdint>
#include <functional>

#include "engine/io/VoxWriter.h"

namespace tools {

/// A model of the given size whose cell (x, y, z) gets colour index cell(x, y, z); 0 leaves it empty. Axes as in
/// the file: z up.
inline engine::VoxModel ModelOf(int sx, int sy, int sz, const std::function<int(int, int, int)>& cell) {
    return engine::MakeVoxModel(sx, sy, sz, cell);
}

}  // namespace tools
