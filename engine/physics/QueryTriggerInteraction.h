#pragma once

namespace engine {

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< Physics::QueriesHitTriggers() decides (true unless changed)
    Ignore,     ///< triggers are never reported
    Collide,    ///< triggers are reported
};

}  // namespace engine
