#pragma once
// What listeners of a removal request see, and how they refuse it.

#include "voxel/jobs/quarrix/DestructionData.h"

namespace Quarrix {

struct VoxDestructionEventArgs {
    bool BlockDestruction = false;       ///< a listener sets it to refuse the request
    DestructionData DestructionDate;     ///< the request, in world coordinates
};

}  // namespace Quarrix
