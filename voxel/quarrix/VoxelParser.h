#pragma once
// Turns one model of a VOX file into a Quarrix grid.
//
// Axes: the file stores x, y and z with z up (right-handed); a grid's y is up. A model voxel (x, y, z) becomes the
// cell (x, z, y) and the model size (sx, sy, sz) the grid length (sx, sz, sy). Swapping the two axes turns the
// file's right-handed z-up space into the engine's left-handed y-up space without mirroring the model, and the
// model's ground face becomes the grid's y = 0 face, which the default isolation anchor (YNeg) holds.
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/VoxFile.h"
#include "voxel/jobs/quarrix/ParsedVoxModel.h"
#include "voxel/jobs/quarrix/VoxelData.h"

namespace Quarrix {

class VoxelParser {
public:
    std::string path;        ///< the model path with ".vox" appended
    int index = 0;           ///< model index in the file
    bool editorMode = false; ///< read through the file system instead of the packed-file reader

    VoxelParser(const std::string& modelPath, int modelIndex, bool editor);

    /// The grid of the model, or none (logged).
    [[nodiscard]] std::unique_ptr<Data::VoxelData> ParseToVoxelData();
    /// The file read through the packed files (needs a VoxelManager), or none.
    [[nodiscard]] std::optional<engine::VoxFile> ReadVoxUsingPackedReader();
    /// The file read from the package folder on the file system, or none.
    [[nodiscard]] std::optional<engine::VoxFile> ReadVoxUsingIO();
    /// Model `index` of the file, or none.
    const engine::VoxModel* GetModelFromVoxFile(const std::optional<engine::VoxFile>& file) const;
    /// Reads the file on the same road as ParseToVoxelData.
    [[nodiscard]] std::optional<engine::VoxFile> ReadVoxFile();
    /// The file's models, read from the package folder (path is rewritten to the joined path); none, logged, when
    /// the file is missing.
    [[nodiscard]] std::vector<engine::VoxModel> GetModels();

    /// A model in grid axes, with its colours from the file's palette.
    static ParsedVoxModel ToGridAxes(const engine::VoxModel& model, const engine::VoxFile& file);
};

}  // namespace Quarrix
