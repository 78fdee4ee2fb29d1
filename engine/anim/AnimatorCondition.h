#pragma once

#include <string>

namespace engine {

/// How a condition compares its parameter.
enum class ConditionMode {
    If,        ///< bool or trigger is set
    IfNot,     ///< bool is clear
    Greater,   ///< float or int above the threshold
    Less,      ///< float or int below the threshold
    Equals,    ///< int equal to the threshold
    NotEqual,  ///< int different from the threshold
};

/// One test of a transition.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  ///< resolved by AnimatorController::Compile
};

}  // namespace engine
