#pragma once
// Small grids for the Quarrix tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/VoxelData.h"

namespace vs::test {

using Quarrix::Data::Voxel;
using Quarrix::Data::VoxelData;

/// A grid of `size` whose cell (x, y, z) holds what `fill` answers (an empty voxel for none), with `colors`.
inline std::unique_ptr<VoxelData> MakeGrid(engine::Vector3Int size, const std::function<Voxel(int, int, int)>& fill,
                                           std::vector<engine::Color> colors = {engine::Color::white}) {
    std::vector<Voxel> cells(static_cast<size_t>(size.x * size.y * size.z));
    for (int z = 0; z < size.z; ++z)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) cells[static_cast<size_t>(VoxelData::To1D(x, y, z, size))] = fill(x, y, z);
    return std::make_unique<VoxelData>(cells, colors, size);
}

/// A full grid of palette index 0.
inline std::unique_ptr<VoxelData> SolidGrid(engine::Vector3Int size) {
    return MakeGrid(size, [](int, int, int) { return Voxel(0, 1); });
}

/// Random fill with `density` of active cells and `colorCount` palette entries, from a fixed seed.
inline std::unique_ptr<VoxelData> RandomGrid(engine::Vector3Int size, float density, int colorCount, uint32_t seed) {
    uint32_t s = seed ? seed : 1;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    std::vector<engine::Color> colors;
    for (int i = 0; i < colorCount; ++i) colors.emplace_back(i / 8.0f, 1.0f - i / 8.0f, 0.5f, 1.0f);
    return MakeGrid(
        size,
        [&](int, int, int) {
            const bool on = (next() % 10000) < static_cast<uint32_t>(density * 10000);
            const uint8_t c = static_cast<uint8_t>(next() % static_cast<uint32_t>(colorCount));
            return on ? Voxel(c, 1) : Voxel::emptyVoxel;
        },
        colors);
}

}  // namespace vs::test
