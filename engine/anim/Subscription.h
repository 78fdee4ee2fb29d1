#pragma once
// The shared state of one subscription to a reactive source: disposed flag, an optional owner whose deletion ends
// it, and the function that detaches it from its source. Held by the source and by Disposable handles.
// Threading: main thread only.

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::detail {

struct Subscription {
    bool disposed = false;
    bool linked = false;               ///< ends once `link` is deleted
    Ref<Object> link;
    std::function<void()> onDispose;   ///< detaches from the source; runs once

    /// True while values may be delivered. A subscription whose owner was deleted disposes itself here.
    bool Alive() {
        if (disposed) return false;
        if (linked && !link) {
            Dispose();
            return false;
        }
        return true;
    }

    void Dispose() {
        if (disposed) return;
        disposed = true;
        auto fn = std::move(onDispose);
        onDispose = nullptr;
        if (fn) fn();
    }
};

}  // namespace engine::detail
