/*
 * Keeps nested copy contexts as a per-thread chain and redirects recorded handles from originals
 * to their copies.
 */
#include "engine/core/CopyContext.h"

#include <cstddef>

namespace engine {

thread_local CopyContext* CopyContext::current = nullptr;

CopyContext::CopyContext() : previous(current) { current = this; }

CopyContext::~CopyContext() { current = previous; }

void CopyContext::Forget(HandleId* slot) {
    for (size_t i = slots.size(); i-- > 0;) {
        if (slots[i] == slot) {
            slots.erase(slots.begin() + static_cast<long>(i));
            return;
        }
    }
}

void CopyContext::Remap() {
    for (HandleId* slot : slots) {
        // A handle without a mapping refers outside the copied hierarchy and stays unchanged.
        auto it = mapping.find(key(*slot));
        if (it != mapping.end()) *slot = it->second;
    }
    slots.clear();
}

}  // namespace engine
