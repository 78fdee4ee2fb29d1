/*
 * Builds the voxel grids that the benchmarks measure, the same on every call for a given shape and
 * edge length. The building comes from the model generator and is converted through the voxel
 * parser, while the other shapes are decided cell by cell from their coordinates or a fixed-seed
 * random sequence. Each call returns a new grid owned by the caller, who may change it freely.
 */
#pragma once
// Fixed grids for the Quarrix benchmarks: solid, hollow shell, comb, porous and a building, at any edge length.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/make_quarrix_models/QuarrixShapes.h"
#include "voxel/jobs/quarrix/VoxelData.h"
#include "voxel/quarrix/VoxelParser.h"

namespace quarrix_bench {

using Quarrix::Data::Voxel;
using Quarrix::Data::VoxelData;

// Benchmark arguments carry these as integers, so reordering them changes what a numeric argument
// selects.
enum class Shape { Solid, Shell, Comb, Porous, Building };

inline const char* Name(Shape s) {
    switch (s) {
        case Shape::Solid: return "solid";
        case Shape::Shell: return "shell";
        case Shape::Comb: return "comb";
        case Shape::Porous: return "porous";
        case Shape::Building: return "building";
    }
    return "?";
}

inline std::unique_ptr<VoxelData> MakeGrid(Shape shape, int n) {
    if (shape == Shape::Building) {
        engine::VoxFile file;
        file.palette = quarrix_shapes::Palette();
        file.models = {quarrix_shapes::Building(n, n, n, 6)};
        return VoxelData::FromModel(Quarrix::VoxelParser::ToGridAxes(file.models[0], file));
    }
    const engine::Vector3Int size{n, n, n};
    std::vector<Voxel> cells(static_cast<size_t>(n) * n * n);
    // The generator restarts here on each call, which makes the porous grid repeatable. The seed
    // must not be zero, because xorshift would then yield zero for ever.
    uint32_t s = 0x9E3779B9u;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                bool on = false;
                switch (shape) {
                    case Shape::Solid: on = true; break;
                    case Shape::Shell: on = x == 0 || y == 0 || z == 0 || x == n - 1 || y == n - 1 || z == n - 1; break;
                    case Shape::Comb: on = y == n - 1 || (x % 2 == 0 && z % 2 == 0); break;
                    case Shape::Porous:
                        s ^= s << 13;
                        s ^= s >> 17;
                        s ^= s << 5;
                        // Fills about 55 cells in 100.
                        on = s % 100 < 55;
                        break;
                    case Shape::Building: break;
                }
                // Colours run in 4 x 4 patches over x and y: x = 9, y = 5 gives (2 + 1) % 3 = 0.
                // The result must stay below the three palette entries.
                cells[static_cast<size_t>(VoxelData::To1D(x, y, z, size))] =
                    on ? Voxel(static_cast<uint8_t>((x / 4 + y / 4) % 3), 1) : Voxel::emptyVoxel;
            }
    const std::vector<engine::Color> palette{{0.7f, 0.7f, 0.7f, 1}, {0.5f, 0.3f, 0.2f, 1}, {0.2f, 0.4f, 0.6f, 1}};
    return std::make_unique<VoxelData>(cells, palette, size);
}

}  // namespace quarrix_bench
