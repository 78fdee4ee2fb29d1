#pragma once
// A fixed-length buffer of trivially copyable elements in pooled native memory (NativeMemory.h), released
// exactly once. Elements are not constructed: a buffer made without `clear` holds unspecified values until
// written, and readers touch only what was written.
//
// Threading: the owner makes and releases the buffer on one thread; jobs get its Span() and may write
// disjoint elements from several threads.

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "voxel/jobs/Allocator.h"
#include "voxel/jobs/NativeMemory.h"

namespace Shardel {

template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    NativeArray() = default;
    /// Allocates `length` elements; with `clear` every byte is zero.
    NativeArray(int length, Allocator kind, bool clear) : allocator(kind) {
        if (length <= 0) {
            created = true;
            return;
        }
        count = length;
        data = static_cast<T*>(NativeMemory::Acquire(sizeof(T) * static_cast<std::size_t>(length), capacity));
        if (clear) std::memset(static_cast<void*>(data), 0, sizeof(T) * static_cast<std::size_t>(length));
        created = true;
    }
    NativeArray(const NativeArray&) = delete;
    NativeArray& operator=(const NativeArray&) = delete;
    NativeArray(NativeArray&& other) noexcept { Swap(other); }
    NativeArray& operator=(NativeArray&& other) noexcept {
        if (this != &other) {
            Dispose();
            Swap(other);
        }
        return *this;
    }
    ~NativeArray() { Dispose(); }

    /// True between allocation and Dispose.
    bool IsCreated() const { return created; }
    /// Returns the memory to the pool; a second call does nothing.
    void Dispose() {
        if (data) NativeMemory::Release(data, capacity);
        data = nullptr;
        count = 0;
        capacity = 0;
        created = false;
    }

    int Length() const { return count; }
    T* Data() { return data; }
    const T* Data() const { return data; }
    T& operator[](int i) { return data[i]; }
    const T& operator[](int i) const { return data[i]; }
    std::span<T> Span() { return {data, static_cast<std::size_t>(count)}; }
    std::span<const T> Span() const { return {data, static_cast<std::size_t>(count)}; }
    Allocator Kind() const { return allocator; }

private:
    void Swap(NativeArray& other) noexcept {
        std::swap(data, other.data);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
        std::swap(created, other.created);
        std::swap(allocator, other.allocator);
    }

    T* data = nullptr;
    int count = 0;
    std::size_t capacity = 0;
    bool created = false;
    Allocator allocator = Allocator::Persistent;
};

}  // namespace Shardel
