#pragma once

namespace engine {

/// How a 3-D source fades with distance from the listener.
enum class AudioRolloffMode {
    Logarithmic,  ///< minDistance / distance beyond minDistance, silent beyond maxDistance
    Linear,       ///< full up to minDistance, falling in a straight line to silence at maxDistance
};

}  // namespace engine
