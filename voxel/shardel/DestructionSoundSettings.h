#pragma once
// Removal sound settings of a voxel object (scene data, shared by reference).

#include <string>
#include <vector>

namespace Shardel {

/// Which sounds a removal plays.
struct DestructionSoundSettings {
    std::vector<std::string> collisionClip{"Destruction1"};  ///< sound names, one drawn per removal
    float soundVolumeScale = 100;                            ///< strength / this = volume
};

}  // namespace Shardel
