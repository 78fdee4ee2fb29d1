#pragma once
// The enabled instances of one component type, kept by the components themselves (they add themselves on
// enable and remove themselves on disable and destruction), so the renderer walks a flat list each frame
// instead of searching scenes. Removal swaps the last entry in: the order is not the enable order.
// Threading: main thread only.

#include <cstdint>
#include <vector>

namespace engine {

/// A component's index in its ActiveList; copies start unlisted.
struct ListSlot {
    int index = -1;      ///< -1 while not listed
    uint64_t order = 0;  ///< grows with each listing: earlier-enabled items have smaller numbers
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

/// The enabled instances of T.
template <class T>
class ActiveList {
public:
    /// Lists `item` once; `slot` is the item's own slot member.
    static void Add(T& item, ListSlot& slot) {
        if (slot.index >= 0) return;
        static uint64_t nextOrder = 0;
        slot.order = ++nextOrder;
        slot.index = static_cast<int>(Entries().size());
        Entries().push_back({&item, &slot});
    }
    /// Unlists the item owning `slot` (nothing when it is not listed).
    static void Remove(ListSlot& slot) {
        auto& e = Entries();
        if (slot.index < 0 || slot.index >= static_cast<int>(e.size())) return;
        Entry last = e.back();
        e[slot.index] = last;
        last.slot->index = slot.index;
        e.pop_back();
        slot.index = -1;
    }
    static int Count() { return static_cast<int>(Entries().size()); }
    static T* At(int i) { return Entries()[i].item; }

private:
    struct Entry {
        T* item;
        ListSlot* slot;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace engine
