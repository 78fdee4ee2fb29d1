#pragma once
// Gives a voxel object a solid cube of one colour.
// Threading: main thread.

#include "engine/math/Color.h"
#include "voxel/quarrix/VoxDataProvider.h"

namespace Quarrix {

class VoxCubeDataProvider : public engine::Behaviour<VoxCubeDataProvider, VoxDataProvider> {
public:
    /// Largest cube edge accepted, in cells.
    static constexpr int kMaxCubeSize = 256;

    int cubeSize = 30;                                       ///< edge in cells
    engine::Color cubeColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Load(bool editorMode) override;
};

}  // namespace Quarrix
