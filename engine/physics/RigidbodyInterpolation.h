#pragma once

namespace engine {

/// How the renderer may smooth a body's pose between physics steps. The transform itself always holds the pose
/// of the last step; the setting is kept for the renderer.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

}  // namespace engine
