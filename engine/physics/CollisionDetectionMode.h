#pragma once

namespace engine {

/// Collision detection of a moving body. Every continuous mode sweeps a sphere inside the body along its motion
/// when it moves further than half its smallest extent in one step, so fast bodies do not tunnel.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

}  // namespace engine
