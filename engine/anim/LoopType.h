#pragma once

namespace engine {

/// How a looping tween starts its next cycle.
enum class LoopType {
    Restart,  ///< jumps back to the start value and plays forward again
    Yoyo,     ///< plays backward to the start value, then forward again, and so on
};

}  // namespace engine
