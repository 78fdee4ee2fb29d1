#pragma once
// A bag of subscriptions disposed together. Copies start empty (the subscriptions belong to the original), so a
// component can hold one as a plain field and dispose it in OnDisable or OnDestroy.
// Threading: main thread only.

#include <vector>

#include "engine/anim/Disposable.h"

namespace engine {

class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) {}
    CompositeDisposable& operator=(const CompositeDisposable&) { return *this; }

    /// Keeps `d`; it is disposed with the rest.
    void Add(Disposable d) { items.push_back(std::move(d)); }
    /// Disposes everything added so far and forgets it.
    void Dispose() {
        auto taken = std::move(items);
        items.clear();
        for (auto& d : taken) d.Dispose();
    }
    /// Subscriptions held (disposed ones included).
    size_t Count() const { return items.size(); }

private:
    std::vector<Disposable> items;
};

}  // namespace engine
