#pragma once
// A model range kept for scene data; nothing reads it.

namespace Shardel {

/// Range of models in a file (no behaviour).
struct ModelsInFilePreset {
    int From = 0;  ///< first model
    int To = 0;    ///< last model
};

}  // namespace Shardel
