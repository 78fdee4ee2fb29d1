#pragma once
// Loads a voxel object's grid from a model of a VOX file in the package, through the manager's cache.
// Threading: main thread.

#include <string>

#include "voxel/quarrix/VoxDataProvider.h"

namespace Quarrix {

class VoxFileDataProvider : public engine::Behaviour<VoxFileDataProvider, VoxDataProvider> {
public:
    std::string modelPath;        ///< path inside the package, without ".vox"
    int modelIndex = 0;           ///< which model of the file
    bool useModelCaching = true;  ///< go through the VoxelManager cache

    void Load(bool editorMode) override;
    /// Reads the file's bytes and loads the model from them; "Error reading vox file" when that fails.
    engine::Routine LoadFileUsingWebRequest();
};

}  // namespace Quarrix
