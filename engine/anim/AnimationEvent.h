#pragma once

#include <string>

namespace engine {

/// A call at a time within a clip: the animator hands it to the AnimationEventReceivers on its object, which
/// call the game method registered under `function`.
struct AnimationEvent {
    float time = 0;               ///< seconds into the clip
    std::string function;         ///< name of the game method
    std::string stringParameter;  ///< optional arguments
    float floatParameter = 0;
    int intParameter = 0;
};

}  // namespace engine
