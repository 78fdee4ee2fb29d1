#pragma once
// Bookkeeping while a hierarchy is being copied: every `Ref` constructed during the copy records where it
// lives, so that the copier can point those that refer inside the copied hierarchy at the copy's parts.
// Threading: main thread only.

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Active for the duration of one copy.
class CopyContext {
public:
    CopyContext();
    ~CopyContext();
    CopyContext(const CopyContext&) = delete;
    CopyContext& operator=(const CopyContext&) = delete;

    /// The copy in progress on this thread, or nullptr.
    static CopyContext* Current() { return current; }

    /// A ref was constructed at `slot` while copying.
    void Record(HandleId* slot) { slots.push_back(slot); }
    /// A ref recorded earlier is going away (a temporary inside a copy constructor).
    void Forget(HandleId* slot);
    /// The original object `from` has the copy `to`.
    void Map(HandleId from, HandleId to) { mapping[key(from)] = to; }
    /// Rewrites every recorded ref that points at an original.
    void Remap();

private:
    static uint64_t key(HandleId id) { return (uint64_t(id.index) << 32) | id.generation; }
    static thread_local CopyContext* current;
    CopyContext* previous;
    std::vector<HandleId*> slots;
    std::unordered_map<uint64_t, HandleId> mapping;
};

}  // namespace engine
