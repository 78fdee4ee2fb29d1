#pragma once
// Pooled raw memory for the voxel jobs' buffers. Released blocks are kept by power-of-two size class and handed
// out again, so a builder that is made for every mesh allocates nothing once the pool holds a block of its size.
// Large blocks are only committed by the system where they are written, so sizing a buffer for its worst case
// costs address space, not memory.
//
// Threading: every function may be called from any thread (one mutex guards the pool).

#include <cstddef>

namespace Shardel {

class NativeMemory {
public:
    NativeMemory() = delete;

    /// A block of at least `bytes` bytes (16-byte aligned); `capacity` receives its real size.
    static void* Acquire(std::size_t bytes, std::size_t& capacity);
    /// Gives a block back to the pool (or to the system when the pool is full). Null is ignored.
    static void Release(void* block, std::size_t capacity);
    /// Frees every pooled block.
    static void Trim();
    /// Bytes held by the pool (not handed out).
    static std::size_t PooledBytes();

    /// Most bytes the pool keeps; blocks released beyond it go back to the system.
    static constexpr std::size_t kMaxPooledBytes = std::size_t(1) << 30;
};

}  // namespace Shardel
