/*
 * Registers each Object in one shared table on construction and removes it on destruction, so a
 * handle can be turned back into a pointer or found to be stale. Freed slots are reused last in,
 * first out, and the generation tells successive occupants apart.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<uint32_t> freeSlots;
    int live = 0;

    HandleId Acquire(Object* o) {
        uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        // Taken only after the push_back above, which may move the slots to new storage.
        Slot& s = slots[index];
        s.object = o;
        // Raised here and again on release, so a first occupant gets generation 1, the free slot
        // holds 2 and the next occupant gets 3.
        ++s.generation;
        ++live;
        return {index, s.generation};
    }

    void Release(HandleId id) {
        if (id.index == 0 || id.index >= slots.size()) return;
        Slot& s = slots[id.index];
        if (s.generation != id.generation) return;
        s.object = nullptr;
        ++s.generation;  // stale handles stop resolving even before the slot is reused
        freeSlots.push_back(id.index);
        --live;
    }
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable();  // outlives every static object that may hold handles
    return *table;
}

}  // namespace

Object::Object() : handle(Table().Acquire(this)) {}
Object::Object(const Object&) : handle(Table().Acquire(this)) {}
Object::~Object() { Table().Release(handle); }

Object* Object::Resolve(HandleId id) {
    auto& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

int Object::LiveCount() { return Table().live; }

}  // namespace engine
