#pragma once
// A settings record kept for scene data; nothing reads it.

namespace Shardel {

/// Relative fragment scale (no behaviour).
struct DestructionFragmentRSettings {
    float relativeFragmentScale = 0.5f;  ///< unused
};

}  // namespace Shardel
