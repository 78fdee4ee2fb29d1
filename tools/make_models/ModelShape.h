#pragma once
// A voxel model filled cell by cell from a function, for the model tools.

#include <cstdint>
#include <functional>

#include "engine/io/VoxFile.h"

namespace tools {

/// A model of the given size whose cell (x, y, z) gets colour index cell(x, y, z); 0 leaves it empty. Axes as in
/// the file: z up.
inline engine::VoxModel ModelOf(int sx, int sy, int sz, const std::function<int(int, int, int)>& cell) {
    engine::VoxModel m;
    m.sizeX = sx;
    m.sizeY = sy;
    m.sizeZ = sz;
    for (int z = 0; z < sz; ++z)
        for (int y = 0; y < sy; ++y)
            for (int x = 0; x < sx; ++x)
                if (const int c = cell(x, y, z); c > 0)
                    m.voxels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z),
                                        static_cast<uint8_t>(c)});
    return m;
}

}  // namespace tools
