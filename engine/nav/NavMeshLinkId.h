#pragma once
// Handle to an off-mesh link registered with a navigation world: a slot index plus a generation, so a handle to a
// removed link reads as unknown instead of reaching the slot's next link.
// Threading: a plain value.

#include <cstdint>

namespace engine {

/// Identity of one off-mesh link in its world. The default value names no link.
struct NavMeshLinkId {
    uint32_t index = 0;       ///< slot + 1; 0 is none
    uint32_t generation = 0;  ///< slot reuse count
    /// True unless this is the empty handle (the link may still have been removed since).
    bool IsSet() const { return index != 0; }
    friend bool operator==(NavMeshLinkId, NavMeshLinkId) = default;
};

}  // namespace engine
