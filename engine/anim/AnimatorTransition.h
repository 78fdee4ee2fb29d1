#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

/// A move to another state once every condition holds (and, with an exit time, once the current state has
/// played that far). A transition without conditions needs an exit time. Switches are instant.
struct AnimatorTransition {
    std::string destination;                   ///< state name in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                        ///< normalized time (1 = one full play of the clip)
    bool canTransitionToSelf = false;          ///< any-state transitions only: may restart the current state
    int destinationIndex = -1;                 ///< resolved by AnimatorController::Compile
};

}  // namespace engine
