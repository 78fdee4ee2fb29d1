#pragma once

#include <string>

namespace engine {

/// The kind of an animator parameter.
enum class AnimatorParameterType {
    Float,
    Int,
    Bool,
    Trigger,  ///< a bool that stays set until a transition that tests it fires (or ResetTrigger)
};

/// A named value that transitions test and game code sets.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  ///< the value at start: a number, or 0/1 for bools
};

}  // namespace engine
