#pragma once
// The voxel-model file format: an ordered list of models, each a size and a list of coloured voxels, plus a
// 256-colour palette. Reading never throws and never reads past the input.
//
// Threading: the functions are pure (apart from the log) and may run on any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Largest model edge the format allows, in cells.
inline constexpr int kVoxMaxModelSize = 256;

/// One filled cell of a model, in the file's own axes (z up).
struct VoxVoxel {
    uint8_t x = 0, y = 0, z = 0;  ///< cell coordinates, each below the model's size on that axis
    uint8_t colorIndex = 1;       ///< 1..255; the palette entry colorIndex - 1 (0 is an empty cell)

    constexpr bool operator==(const VoxVoxel&) const = default;
};

/// A palette colour, 0..255 per channel.
struct VoxColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr bool operator==(const VoxColor&) const = default;
};

/// One model: its size in cells and its voxels in file order.
struct VoxModel {
    int sizeX = 0, sizeY = 0, sizeZ = 0;  ///< cells, 1..kVoxMaxModelSize each; z is up in the file
    std::vector<VoxVoxel> voxels;         ///< in file order

    bool operator==(const VoxModel&) const = default;
};

/// The format's default palette, used when a file has no palette of its own: entry k is colour index k + 1.
const std::array<VoxColor, 256>& DefaultVoxPalette();

/// A whole file.
struct VoxFile {
    int version = 150;                                       ///< as read (150 or 200); the writer always writes 150
    std::vector<VoxModel> models;                            ///< in file order
    std::array<VoxColor, 256> palette = DefaultVoxPalette();  ///< palette[k] is colour index k + 1, as stored

    /// The colour of a voxel's colour index (index i is palette[i - 1]); index 0, an empty cell, is {0,0,0,0}.
    [[nodiscard]] VoxColor ColorOf(uint8_t colorIndex) const {
        return colorIndex == 0 ? VoxColor{} : palette[colorIndex - 1];
    }

    bool operator==(const VoxFile&) const = default;
};

/// Parses a file held in memory. A malformed input gives nullopt and one error line naming `nameForLog`.
[[nodiscard]] std::optional<VoxFile> ReadVox(std::span<const uint8_t> bytes, std::string_view nameForLog);

/// Reads and parses a file from the file system. Missing, unreadable or malformed: nullopt and one error line.
[[nodiscard]] std::optional<VoxFile> ReadVoxFile(const std::string& path);

}  // namespace engine

// Rationale
// - The four records are the one file format's data and are only meaningful together, so they share a header.
// - Axes are exactly as stored: x, y, z with z up in the file's convention. Nothing is swapped here; each
//   consumer maps them to the engine's Y-up space itself.
// - The layout: "VOX " and an int32 version, then the MAIN chunk whose children are the data. Every chunk is a
//   4-character id, an int32 content size, an int32 children size, the content and the children (all integers
//   little-endian). Per model a SIZE chunk (x, y, z) is followed by its XYZI chunk (an int32 count, then count
//   entries of x, y, z, colour index bytes). PACK (model count, optional) and RGBA (256 x r, g, b, a) are read;
//   every other chunk (scene graph, materials, layers, cameras, notes, index maps) is skipped by its sizes, and
//   only MAIN's children are looked at.
// - Malformed (nullopt): input shorter than a header, wrong magic, a version other than 150 or 200, a first
//   chunk other than MAIN, a negative chunk size, a chunk ending past its parent or the input, a short SIZE,
//   XYZI, PACK or RGBA content, a size outside 1..256, SIZE without a following XYZI, XYZI without a SIZE before
//   it, an XYZI count beyond its chunk, a voxel outside its model, a PACK count that differs from the models
//   found, and a file with no model. Bytes after the MAIN chunk are ignored.
// - A voxel with colour index 0 marks an empty cell in the format: it is skipped without a log line.
// - palette keeps the raw RGBA chunk order, so palette[255] is stored but no voxel can use it.
