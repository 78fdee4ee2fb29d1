#pragma once
// Fragment sizes of the fragmenting removal (scene data, shared by reference).

namespace Shardel {

/// Sizes of the fragments a fragmenting removal throws off.
struct DestructionFragmentNRSettings {
    int minFragmentSize = 2;   ///< smallest fragment, voxels
    int maxFragmentSize = 10;  ///< fragment sizes are drawn below this bound
};

}  // namespace Shardel
