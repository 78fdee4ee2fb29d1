#pragma once
// Native buffers of the Quarrix engine: standard vectors whose storage is counted, so tests can prove that a
// buffer is released exactly once and benchmarks can prove that a hot path allocates nothing after warm-up.
// A grid or job object allocates its buffers once ("persistent") and releases them in Dispose.
//
// Threading: the counters are atomic; a buffer itself belongs to one thread at a time (the job contract says
// which).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace Quarrix {

/// Counters of the storage held by native buffers.
class NativeMemory {
public:
    /// Blocks of storage currently held by native buffers.
    static int64_t LiveAllocations() { return live.load(std::memory_order_relaxed); }
    /// Bytes currently held.
    static int64_t LiveBytes() { return bytes.load(std::memory_order_relaxed); }
    /// Blocks ever allocated (grows only; benchmarks compare it across iterations).
    static int64_t TotalAllocations() { return total.load(std::memory_order_relaxed); }

    static void* Allocate(size_t size, size_t align);
    static void Free(void* p, size_t size, size_t align) noexcept;

private:
    static inline std::atomic<int64_t> live{0};
    static inline std::atomic<int64_t> bytes{0};
    static inline std::atomic<int64_t> total{0};
};

/// Allocator of native buffers.
template <class T>
struct NativeAllocator {
    using value_type = T;
    NativeAllocator() = default;
    template <class U>
    NativeAllocator(const NativeAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(NativeMemory::Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, size_t n) noexcept { NativeMemory::Free(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const NativeAllocator<U>&) const noexcept { return true; }
};

/// A fixed-size or growable native buffer.
template <class T>
using NativeArray = std::vector<T, NativeAllocator<T>>;

/// Releases a buffer's storage (clear alone keeps it).
template <class T>
void Release(NativeArray<T>& buffer) {
    NativeArray<T>().swap(buffer);
}

}  // namespace Quarrix
