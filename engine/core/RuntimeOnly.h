#pragma once
// A member that holds run-time-only state (jobs, buffers, library handles). Copying the owning component gives
// the copy a default-constructed value: copies start fresh.

#include <utility>

namespace engine {

template <class T>
class RuntimeOnly {
public:
    RuntimeOnly() = default;
    template <class... A>
    explicit RuntimeOnly(std::in_place_t, A&&... args) : value(std::forward<A>(args)...) {}
    RuntimeOnly(const RuntimeOnly&) : value() {}
    RuntimeOnly& operator=(const RuntimeOnly&) { return *this; }
    RuntimeOnly(RuntimeOnly&&) = default;
    RuntimeOnly& operator=(RuntimeOnly&&) = default;

    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& Get() { return value; }
    const T& Get() const { return value; }

private:
    T value{};
};

}  // namespace engine
