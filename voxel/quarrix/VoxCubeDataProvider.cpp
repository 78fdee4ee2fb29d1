/*
 * Fills a grid with one solid colour and hands it to the voxel object; a cubeSize outside the
 * limits assigns nothing.
 */
#include "voxel/quarrix/VoxCubeDataProvider.h"

#include <vector>

#include "engine/core/Log.h"

namespace Quarrix {

void VoxCubeDataProvider::Load(bool editorMode) {
    VoxDataProvider::Load(editorMode);
    // Checked before the cells are multiplied out, since the count grows with the cube: 30 gives
    // 27,000 cells, 256 gives 16,777,216.
    if (cubeSize < 0 || cubeSize > kMaxCubeSize) {
        engine::Log::Warning("Cube size {0} is outside 0..{1}", cubeSize, kMaxCubeSize);
        return;
    }
    const size_t cells = static_cast<size_t>(cubeSize) * static_cast<size_t>(cubeSize) * static_cast<size_t>(cubeSize);
    const std::vector<Data::Voxel> voxels(cells, Data::Voxel(0, 1));
    // The palette has a single entry, shared by all the cells.
    const std::vector<engine::Color> palette{cubeColor};
    auto grid = std::make_unique<Data::VoxelData>(voxels, palette, engine::Vector3Int(cubeSize, cubeSize, cubeSize));
    if (VoxelObjBase* target = targetObj.Get()) target->AssignVoxelData(std::move(grid), editorMode);
}

}  // namespace Quarrix
