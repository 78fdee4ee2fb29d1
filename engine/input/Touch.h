#pragma once
// One finger on the screen this frame.

#include "engine/math/Vector2.h"

namespace engine {

/// Where a touch is in its life this frame.
enum class TouchPhase {
    Began,       ///< went down this frame
    Moved,       ///< held and moved this frame
    Stationary,  ///< held without moving
    Ended,       ///< lifted this frame (last frame it is listed)
    Canceled,    ///< taken away by the system (last frame it is listed)
};

/// A finger: a small id that stays the same while it is down, its position in pixels (y up) and its movement
/// since the last frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;       ///< pixels, (0, 0) bottom left
    Vector2 deltaPosition;  ///< pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
