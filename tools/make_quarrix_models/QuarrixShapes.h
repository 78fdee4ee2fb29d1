#pragma once
// Procedural voxel models for the Quarrix engine, in the VOX file's axes (x, y on the ground, z up): the models
// the game ships and the fixtures of the benchmarks come from the same code. Every shape is deterministic.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/io/VoxFile.h"

namespace quarrix_shapes {

/// Palette indices (1-based, as the file stores them) of the colours the shapes use.
enum Colour : uint8_t { kConcrete = 1, kFloor = 2, kGlass = 3, kRoof = 4, kBrick = 5, kStone = 6, kBlock = 7, kTnt = 8 };

/// The palette of every shipped model: entry k is colour index k + 1.
inline std::array<engine::VoxColor, 256> Palette() {
    std::array<engine::VoxColor, 256> p = engine::DefaultVoxPalette();
    p[kConcrete - 1] = {178, 174, 166, 255};
    p[kFloor - 1] = {120, 96, 72, 255};
    p[kGlass - 1] = {120, 170, 210, 255};
    p[kRoof - 1] = {150, 52, 40, 255};
    p[kBrick - 1] = {168, 84, 58, 255};
    p[kStone - 1] = {110, 110, 116, 255};
    p[kBlock - 1] = {128, 128, 128, 255};
    p[kTnt - 1] = {210, 30, 24, 255};
    return p;
}

/// A model of the given size filled by `colourAt(x, y, z)` (0 for empty), voxels in x, y, z order.
template <class F>
engine::VoxModel Fill(int sx, int sy, int sz, F colourAt) {
    engine::VoxModel m;
    m.sizeX = sx, m.sizeY = sy, m.sizeZ = sz;
    for (int z = 0; z < sz; ++z)
        for (int y = 0; y < sy; ++y)
            for (int x = 0; x < sx; ++x)
                if (uint8_t c = colourAt(x, y, z))
                    m.voxels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z), c});
    return m;
}

/// A building standing on z = 0: a floor slab every `storey` cells, outer walls with rows of windows, corner
/// pillars, a doorway on the front and a roof slab.
inline engine::VoxModel Building(int sx, int sy, int sz, int storey = 6) {
    return Fill(sx, sy, sz, [=](int x, int y, int z) -> uint8_t {
        const bool edgeX = x == 0 || x == sx - 1;
        const bool edgeY = y == 0 || y == sy - 1;
        if (z == sz - 1) return kRoof;
        if (z % storey == 0) return kFloor;
        if (edgeX && edgeY) return kConcrete;  // pillars
        if (!edgeX && !edgeY) {
            // A core of stairs and lift shaft walls holds the slabs in the middle.
            const bool core = (x == sx / 2 || y == sy / 2) && (z % storey) < storey - 1 && ((x + y) % 5 != 0);
            return core ? kConcrete : 0;
        }
        const int along = edgeX ? y : x;
        const int level = z % storey;
        const bool door = y == 0 && z < storey && x > sx / 2 - 2 && x < sx / 2 + 2 && level > 0;
        if (door) return 0;
        const bool window = level >= 2 && level <= storey - 2 && along % 4 != 0 && along > 0 && along < (edgeX ? sy : sx) - 1;
        return window ? kGlass : kBrick;
    });
}

/// A solid column of `height` on a square base.
inline engine::VoxModel Column(int side, int height) {
    return Fill(side, side, height, [](int, int, int) -> uint8_t { return kStone; });
}

/// A one-colour cube, the shape of the built blocks.
inline engine::VoxModel Cube(int side, uint8_t colour) {
    return Fill(side, side, side, [=](int, int, int) { return colour; });
}

/// A TNT block: red with a pale band around its middle.
inline engine::VoxModel TntBlock(int side) {
    return Fill(side, side, side, [=](int, int, int z) -> uint8_t { return z == side / 2 ? kConcrete : kTnt; });
}

/// A round tower with a crenellated top.
inline engine::VoxModel Tower(int side, int height) {
    const float r = side / 2.0f - 0.5f;
    return Fill(side, side, height, [=](int x, int y, int z) -> uint8_t {
        const float dx = x - r, dy = y - r;
        const float d2 = dx * dx + dy * dy;
        const bool inside = d2 <= r * r;
        const bool wall = inside && d2 >= (r - 2) * (r - 2);
        if (!inside) return 0;
        if (z == 0 || z % 8 == 0) return z == 0 ? kStone : (wall ? kStone : kFloor);
        if (z >= height - 2) return (wall && (x + y) % 2 == 0) ? kStone : 0;
        if (!wall) return 0;
        return (z % 8 == 4 && (x == side / 2 || y == side / 2)) ? 0 : kStone;  // arrow slits
    });
}

}  // namespace quarrix_shapes
