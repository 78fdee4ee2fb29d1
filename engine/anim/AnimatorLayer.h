#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"

namespace engine {

/// One state machine of a controller. Layers run side by side; a later layer's curves override earlier ones by
/// its weight, and only layers of non-zero weight fire events.
struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;                          ///< "" for the first state
    std::vector<AnimatorTransition> anyStateTransitions;  ///< tested before the current state's own
    float defaultWeight = 1;
    int defaultStateIndex = 0;                         ///< resolved by AnimatorController::Compile

    /// Adds a state playing `clip`.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip = nullptr) {
        AnimatorState s;
        s.name = std::move(stateName);
        s.clip = std::move(clip);
        states.push_back(std::move(s));
        return states.back();
    }
    /// Adds a transition from any state to `to`.
    AnimatorTransition& AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions = {}) {
        anyStateTransitions.push_back({std::move(to), std::move(conditions)});
        return anyStateTransitions.back();
    }
    /// The state named `stateName`, or nullptr.
    AnimatorState* FindState(std::string_view stateName) {
        for (auto& s : states)
            if (s.name == stateName) return &s;
        return nullptr;
    }
};

}  // namespace engine
