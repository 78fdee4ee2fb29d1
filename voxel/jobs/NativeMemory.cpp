/*
 * Recycles raw blocks through free lists, one per power-of-two size, behind a single mutex.
 * Acquire reuses the most recently released block of the fitting size and turns to the system only
 * when that list is empty; Release keeps a block unless the pool's byte limit would be passed. The
 * caller must give back the capacity it received from Acquire, because that value alone picks the
 * list.
 */
#include "voxel/jobs/NativeMemory.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace Shardel {

namespace {

constexpr std::size_t kMinBlock = 256;
constexpr int kClasses = 48;

struct Pool {
    std::mutex lock;
    std::array<std::vector<void*>, kClasses> free;
    std::size_t pooled = 0;

    ~Pool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p, std::align_val_t(16));
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

int ClassOf(std::size_t capacity) { return std::countr_zero(capacity); }

}  // namespace

void* NativeMemory::Acquire(std::size_t bytes, std::size_t& capacity) {
    // Rounding to a power of two lets ClassOf read the class from the trailing zeros: 1000 bytes
    // become 1024, class 10, and requests up to 256 bytes share class 8.
    capacity = std::bit_ceil(bytes < kMinBlock ? kMinBlock : bytes);
    int cls = ClassOf(capacity);
    {
        Pool& pool = ThePool();
        std::lock_guard guard(pool.lock);
        auto& list = pool.free[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            pool.pooled -= capacity;
            return p;
        }
    }
    return ::operator new(capacity, std::align_val_t(16));
}

void NativeMemory::Release(void* block, std::size_t capacity) {
    if (!block) return;
    {
        Pool& pool = ThePool();
        std::lock_guard guard(pool.lock);
        if (pool.pooled + capacity <= kMaxPooledBytes) {
            pool.free[ClassOf(capacity)].push_back(block);
            pool.pooled += capacity;
            return;
        }
    }
    ::operator delete(block, std::align_val_t(16));
}

void NativeMemory::Trim() {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    for (auto& list : pool.free) {
        for (void* p : list) ::operator delete(p, std::align_val_t(16));
        list.clear();
    }
    pool.pooled = 0;
}

std::size_t NativeMemory::PooledBytes() {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    return pool.pooled;
}

}  // namespace Shardel
