/*
 * Builds a controller by appending parameters and layers, and turns the names its states and
 * transitions use into indices. Each Add call clears `compiled`; Compile walks every layer, stores
 * the indices in the transitions, conditions and states themselves, logs names that match nothing,
 * and sets the flag again.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type,
                                                     float defaultValue) {
    parameters.push_back({std::move(parameterName), type, defaultValue});
    compiled = false;
    return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName) {
    // The returned reference points into `layers`, so a later AddLayer can move the storage and
    // leave it dangling; finish one layer before adding the next.
    AnimatorLayer layer;
    layer.name = std::move(layerName);
    layers.push_back(std::move(layer));
    compiled = false;
    return layers.back();
}

// With duplicate names the first one added wins.
int AnimatorController::ParameterIndex(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::LayerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Compile() {
    for (size_t l = 0; l < layers.size(); ++l) {
        AnimatorLayer& layer = layers[l];
        const int li = static_cast<int>(l);
        // Destinations are looked up only in layer `li`, so equal state names in different layers
        // don't clash. A failed lookup leaves -1 and resolving carries on.
        auto resolve = [&](AnimatorTransition& t) {
            t.destinationIndex = StateIndex(li, t.destination);
            if (t.destinationIndex < 0)
                Log::Warning("Animator '{0}': layer '{1}' has no state '{2}'", name, layer.name, t.destination);
            for (auto& c : t.conditions) {
                c.parameterIndex = ParameterIndex(c.parameter);
                if (c.parameterIndex < 0) Log::Warning("Animator '{0}': no parameter '{1}'", name, c.parameter);
            }
        };
        // An empty name picks state 0 without a warning; an unknown one is logged and also falls
        // back to 0.
        layer.defaultStateIndex = layer.defaultState.empty() ? 0 : StateIndex(li, layer.defaultState);
        if (layer.defaultStateIndex < 0) {
            Log::Warning("Animator '{0}': layer '{1}' has no default state '{2}'", name, layer.name, layer.defaultState);
            layer.defaultStateIndex = 0;
        }
        for (auto& t : layer.anyStateTransitions) resolve(t);
        for (auto& s : layer.states) {
            for (auto& t : s.transitions) resolve(t);
            s.speedParameterIndex = s.speedParameter.empty() ? -1 : ParameterIndex(s.speedParameter);
            if (!s.speedParameter.empty() && s.speedParameterIndex < 0)
                Log::Warning("Animator '{0}': no parameter '{1}'", name, s.speedParameter);
        }
    }
    // Edits made directly to the public vectors, or through a layer's AddState, don't clear this
    // flag, so they need another Compile call.
    compiled = true;
}

}  // namespace engine
