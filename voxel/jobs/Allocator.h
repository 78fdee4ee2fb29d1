#pragma once
// The allocation kind a voxel object hands to its builders. All kinds draw from the same pooled native memory
// (NativeMemory.h); the kind is kept so callers can state the lifetime they expect of a buffer.

namespace Shardel {

/// Lifetime class of a native buffer.
enum class Allocator {
    Temp,        ///< lives within one frame
    TempJob,     ///< lives for the length of one job
    Persistent,  ///< lives until released
};

}  // namespace Shardel
