/*
 * Brings a model from a VOX file into the voxel object. Load takes either the manager's cache or a
 * fresh parse, while LoadFileUsingWebRequest reads and converts the bytes itself; each path ends
 * in AssignVoxelData.
 */
#include "voxel/quarrix/VoxFileDataProvider.h"

#include <algorithm>
#include <cctype>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/io/VoxFile.h"
#include "voxel/quarrix/VoxelManager.h"
#include "voxel/quarrix/VoxelParser.h"

namespace Quarrix {

using engine::Log;

void VoxFileDataProvider::Load(bool editorMode) {
    VoxDataProvider::Load(editorMode);
    // Also true for an empty string. The unsigned char parameter matters because isspace is
    // undefined for negative values.
    if (std::all_of(modelPath.begin(), modelPath.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
        Log::Warning("Model path is empty!");
        return;
    }
    if (modelIndex < 0) {
        Log::Warning("Model index can not be smaller than zero!");
        return;
    }
    VoxelObjBase* target = targetObj.Get();
    if (!editorMode && useModelCaching) {
        VoxelManager* manager = VoxelManager::Instance();
        std::unique_ptr<Data::VoxelData> grid = manager ? manager->LoadAndCacheVoxFile(modelPath, modelIndex) : nullptr;
        // A missing manager or a failed parse passes a null grid on, which AssignVoxelData reports
        // as an error and answers by marking the object invalid. The uncached path below skips the
        // call instead.
        if (target) target->AssignVoxelData(std::move(grid), false);
        return;
    }
    VoxelParser parser(modelPath, modelIndex, editorMode);
    std::unique_ptr<Data::VoxelData> grid = parser.ParseToVoxelData();
    if (grid && target) target->AssignVoxelData(std::move(grid), editorMode);
}

engine::Routine VoxFileDataProvider::LoadFileUsingWebRequest() {
    const auto bytes = engine::ReadBinaryFile(engine::Paths::Asset(modelPath + ".vox"));
    std::optional<engine::VoxFile> file;
    if (bytes && !bytes->empty()) file = engine::ReadVox(*bytes, modelPath);
    // The index is checked against the model count here, before the cast to size_t below would
    // turn a negative one into a huge number.
    if (!file || modelIndex < 0 || modelIndex >= static_cast<int>(file->models.size())) {
        Log::Error("Error reading vox file");
        co_return;
    }
    auto grid = Data::VoxelData::FromModel(VoxelParser::ToGridAxes(file->models[static_cast<size_t>(modelIndex)], *file));
    if (VoxelObjBase* target = FindTarget()) target->AssignVoxelData(std::move(grid), false);
}

}  // namespace Quarrix
