#pragma once
// The state machines and parameters an Animator runs: scene data authored in C++ and shared between animators
// (std::shared_ptr), so copying an animator keeps pointing at the same controller.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddParameter("Attack", AnimatorParameterType::Trigger);
//   auto& base = c->AddLayer("Base");
//   base.AddState("Idle", idleClip).AddTransition("Attack", {{"Attack", ConditionMode::If}});
//   base.AddState("Attack", attackClip).AddTransition("Idle").hasExitTime = true;
//
// Compile() resolves names to indices once; the animator calls it when needed. Names that resolve to nothing are
// logged, and their conditions never hold.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorParameter.h"

namespace engine {

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Adds a parameter (a bool's or trigger's default is 0 or 1).
    AnimatorController& AddParameter(std::string parameterName, AnimatorParameterType type, float defaultValue = 0);
    /// Adds a layer and returns it for adding states.
    AnimatorLayer& AddLayer(std::string layerName);

    /// Index of the parameter named `parameterName`, or -1.
    int ParameterIndex(std::string_view parameterName) const;
    /// Index of the layer named `layerName`, or -1.
    int LayerIndex(std::string_view layerName) const;
    /// Index of state `stateName` in layer `layer`, or -1.
    int StateIndex(int layer, std::string_view stateName) const;

    /// Resolves every name to its index. Call again after editing; the animator calls it when it was not.
    void Compile();
    /// True once compiled and not edited through Add* since.
    bool IsCompiled() const { return compiled; }

private:
    bool compiled = false;
};

}  // namespace engine
