#pragma once
// Writes voxel-model files that ReadVox reads back to the same models and palette. Used by tools and tests.
//
// Threading: WriteVox is pure (apart from the log) and may run on any thread; so may WriteVoxFile.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/VoxFile.h"

namespace engine {

/// The bytes of `file`, or an empty vector and one error line when it cannot be written (see below).
[[nodiscard]] std::vector<uint8_t> WriteVox(const VoxFile& file);

/// Writes `file` to `path` atomically; false, with one error line, when it cannot be encoded or written.
bool WriteVoxFile(const std::string& path, const VoxFile& file);

/// A model of the given size whose cell (x, y, z) gets colour index colorOf(x, y, z); 0 leaves it empty. Axes as
/// in the file (z up); voxels in z, y, x order.
VoxModel MakeVoxModel(int sizeX, int sizeY, int sizeZ, const std::function<int(int, int, int)>& colorOf);

}  // namespace engine

// Rationale
// - The output is always version 150: MAIN, then PACK when there is more than one model, SIZE and XYZI per
//   model, and RGBA only when the palette differs from DefaultVoxPalette() (a reader then gives the default,
//   which is the same colours). `file.version` is not written.
// - Refused (the reader would refuse the result): no model, a size outside 1..kVoxMaxModelSize, a voxel outside
//   its model. Voxels with colour index 0 are empty cells and are left out, as the reader skips them.
