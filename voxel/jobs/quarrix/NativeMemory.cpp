/*
 * Allocates and frees aligned storage while keeping the shared counters in step.
 */
#include "voxel/jobs/quarrix/NativeMemory.h"

namespace Quarrix {

void* NativeMemory::Allocate(size_t size, size_t align) {
    // A failed allocation throws here, before any counter changes.
    void* p = ::operator new(size, std::align_val_t(align));
    live.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
    total.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void NativeMemory::Free(void* p, size_t size, size_t align) noexcept {
    // Nothing was counted for a null pointer, so the counters must stay untouched.
    if (!p) return;
    ::operator delete(p, std::align_val_t(align));
    live.fetch_sub(1, std::memory_order_relaxed);
    bytes.fetch_sub(static_cast<int64_t>(size), std::memory_order_relaxed);
}

}  // namespace Quarrix
