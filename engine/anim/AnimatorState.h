#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorTransition.h"

namespace engine {

/// A state of a layer: plays a clip at a speed and leaves by its transitions.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;     ///< may be empty: the state then lasts one second
    float speed = 1;                               ///< playback rate
    std::string speedParameter;                    ///< optional float parameter multiplying the speed
    std::vector<AnimatorTransition> transitions;   ///< tested in order; the first that holds fires
    int speedParameterIndex = -1;                  ///< resolved by AnimatorController::Compile

    /// Adds a transition to `to` taken when every condition holds.
    AnimatorTransition& AddTransition(std::string to, std::vector<AnimatorCondition> conditions = {}) {
        transitions.push_back({std::move(to), std::move(conditions)});
        return transitions.back();
    }
};

}  // namespace engine
