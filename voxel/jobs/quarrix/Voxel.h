#pragma once
// One cell of a Quarrix grid: a palette index, an active byte and a normal code, three bytes in this order.
// Threading: a plain value.

#include <cstdint>

namespace Quarrix::Data {

/// A voxel: `color` indexes the grid's palette, `active` != 0 marks a filled cell. Meshers reuse the record as a
/// face mask cell, where `normal` is 2 for a face towards +d and 1 for a face towards -d.
struct Voxel {
    uint8_t color = 0;   ///< index into the grid's palette
    uint8_t active = 0;  ///< 0: empty; any other value: filled
    uint8_t normal = 0;  ///< 0 for every voxel the engine builds

    /// The empty cell: all three bytes 0.
    static const Voxel emptyVoxel;

    constexpr Voxel() = default;
    /// A voxel of palette index `colorIndex`; `normal` is 0.
    constexpr Voxel(uint8_t colorIndex, uint8_t isActive) : color(colorIndex), active(isActive) {}

    /// True when the cell holds a voxel.
    constexpr bool IsActive() const { return active != 0; }
    /// Same colour, same activeness (any two non-zero values are equal) and same normal.
    constexpr bool Equals(const Voxel& other) const {
        return color == other.color && (active != 0) == (other.active != 0) && normal == other.normal;
    }
    /// The same colour and active flag, with `normal` 0.
    constexpr Voxel CreateCopy() const { return Voxel(color, active); }
    /// True when all three bytes are 0.
    constexpr bool IsZero() const { return color == 0 && active == 0 && normal == 0; }
};

inline constexpr Voxel Voxel::emptyVoxel{};

static_assert(sizeof(Voxel) == 3, "a voxel is three bytes");

}  // namespace Quarrix::Data
