/*
 * Reads a VOX file, picks one of its models and rebuilds it as a grid. ParseToVoxelData drives the
 * chain: a read through the road editorMode selects, the model lookup, the axis swap and the
 * building of the grid. A step that fails hands on an empty optional or a null pointer, which the
 * next step checks before it goes on.
 */
#include "voxel/quarrix/VoxelParser.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "voxel/quarrix/VoxelManager.h"

namespace Quarrix {

using engine::Log;

VoxelParser::VoxelParser(const std::string& modelPath, int modelIndex, bool editor)
    : path(modelPath + ".vox"), index(modelIndex), editorMode(editor) {}

std::unique_ptr<Data::VoxelData> VoxelParser::ParseToVoxelData() {
    const std::optional<engine::VoxFile> file = editorMode ? ReadVoxUsingIO() : ReadVoxUsingPackedReader();
    // The model points into the local file, so the file must stay alive until ToGridAxes has
    // copied the voxels. A non-null model also proves that the optional holds a file, which the
    // dereference below relies on.
    const engine::VoxModel* model = GetModelFromVoxFile(file);
    if (!model) return nullptr;
    return Data::VoxelData::FromModel(ToGridAxes(*model, *file));
}

std::optional<engine::VoxFile> VoxelParser::ReadVoxUsingPackedReader() {
    VoxelManager* manager = VoxelManager::Instance();
    if (!manager) {
        Log::Error("No Voxel Manager in the scene, the packed files can not be read!");
        return std::nullopt;
    }
    manager->LoadPackedReader();
    const std::string full = engine::Paths::Asset(path);
    if (!engine::FileExists(full)) {
        Log::Error("The file " + path + " does not exist!");
        return std::nullopt;
    }
    return engine::ReadVoxFile(full);
}

std::optional<engine::VoxFile> VoxelParser::ReadVoxUsingIO() {
    const std::string full = engine::Paths::Asset(path);
    if (!engine::FileExists(full)) {
        Log::Error("Invalid Path, file does not exist");
        return std::nullopt;
    }
    return engine::ReadVoxFile(full);
}

const engine::VoxModel* VoxelParser::GetModelFromVoxFile(const std::optional<engine::VoxFile>& file) const {
    if (!file) return nullptr;
    // A file with two models accepts 0 and 1; a file without models rejects every index.
    if (index < 0 || index >= static_cast<int>(file->models.size())) {
        Log::Error("Invalid modelIndex, your index is too high and is not present in the vox file!");
        return nullptr;
    }
    return &file->models[static_cast<size_t>(index)];
}

std::optional<engine::VoxFile> VoxelParser::ReadVoxFile() {
    return editorMode ? ReadVoxUsingIO() : ReadVoxUsingPackedReader();
}

// Reads through the file system whatever editorMode says, and index plays no part.
std::vector<engine::VoxModel> VoxelParser::GetModels() {
    path = engine::Paths::Asset(path);
    if (!engine::FileExists(path)) {
        Log::Error("The file " + path + " does not exist!");
        return {};
    }
    std::optional<engine::VoxFile> file = engine::ReadVoxFile(path);
    return file ? file->models : std::vector<engine::VoxModel>{};
}

ParsedVoxModel VoxelParser::ToGridAxes(const engine::VoxModel& model, const engine::VoxFile& file) {
    ParsedVoxModel out;
    // Size and positions must swap the same two axes, or cells could fall outside the grid: a 4 x
    // 6 x 9 model gives a 4 x 9 x 6 grid, and its voxel (1, 2, 8) lands in cell (1, 8, 2).
    out.size = engine::Vector3(static_cast<float>(model.sizeX), static_cast<float>(model.sizeZ),
                               static_cast<float>(model.sizeY));
    out.voxels.reserve(model.voxels.size());
    for (const engine::VoxVoxel& v : model.voxels) {
        const engine::VoxColor c = file.ColorOf(v.colorIndex);
        out.voxels.push_back({engine::Vector3(v.x, v.z, v.y),
                              engine::Color(c.r, c.g, c.b, c.a)});
    }
    return out;
}

}  // namespace Quarrix
