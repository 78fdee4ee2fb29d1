#pragma once
// Process-wide allocation count of the benchmark executable (see AllocationCounter.cpp).

#include <atomic>
#include <cstdint>

namespace quarrix_bench {
extern std::atomic<int64_t> gAllocations;
inline int64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace quarrix_bench
