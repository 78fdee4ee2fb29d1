/*
 * Runs the state machines of an animator controller, one per layer. Update picks the frame delta,
 * and Evaluate takes each layer through TryTransition, Advance and ApplyCurves, so a state entered
 * this frame is already advanced and posed in the same frame. The runtime data in rt is built on
 * demand by State and rebuilt when the controller pointer changes. Events fired from Advance run
 * game code that may change the state, swap the controller or delete the animator, so the code
 * after them checks for this before it goes on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr double kTimeSlack = 1e-6;   // normalized-time tolerance: the clock adds float deltas
constexpr int kMaxLoopsPerStep = 8;   // looping events fired for at most this many wraps in one step
const std::string kNoState;

bool Truthy(float v) { return v != 0; }

}  // namespace

// Returns the runtime data for the present controller. A different controller pointer discards the
// parameters, layer states and transform bindings of the old one and enters each layer's default
// state.
Animator::Runtime& Animator::State() const {
    Runtime& r = *rt;
    if (r.built == controller.get()) return r;
    r.built = controller.get();
    r.params.clear();
    r.layers.clear();
    if (!controller) return r;
    if (!controller->IsCompiled()) controller->Compile();
    for (const auto& p : controller->parameters)
        r.params.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue);
    r.layers.resize(controller->layers.size());
    for (size_t i = 0; i < r.layers.size(); ++i) {
        const AnimatorLayer& layer = controller->layers[i];
        LayerRuntime& l = r.layers[i];
        l.weight = layer.defaultWeight;
        l.bindings.resize(layer.states.size());
        l.bound.assign(layer.states.size(), false);
        // A layer without states keeps state -1, which Evaluate skips.
        if (!layer.states.empty()) Enter(static_cast<int>(i), layer.defaultStateIndex, 0);
    }
    return r;
}

// The key is stored behind its kind letter, so a parameter and a state that share a name are
// reported separately: kind 'p' with key "Run" is kept as "pRun".
bool Animator::FirstWarning(char kind, std::string_view key) const {
    Runtime& r = *rt;
    for (const std::string& w : r.warned)
        if (w.size() == key.size() + 1 && w[0] == kind && std::string_view(w).substr(1) == key) return false;
    r.warned.push_back(kind + std::string(key));
    return true;
}

int Animator::Param(std::string_view name) const {
    // Brings params in line with the present controller before the caller uses the returned index
    // on it.
    State();
    const int i = controller ? controller->ParameterIndex(name) : -1;
    if (i < 0 && FirstWarning('p', name)) Log::Warning("Animator on '{0}': no parameter '{1}'", Owner().name, name);
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    // All parameter types share one float array; a bool is stored as 1 or 0, and any nonzero value
    // reads back as true.
    if (int i = Param(name); i >= 0) rt->params[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name);
    return i >= 0 && Truthy(rt->params[static_cast<size_t>(i)]);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name); i >= 0) rt->params[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name);
    return i >= 0 ? rt->params[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name); i >= 0) rt->params[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Param(name);
    // Rounds to the nearest integer instead of truncating, so a stored 2.6 reads as 3.
    return i >= 0 ? static_cast<int>(std::lround(rt->params[static_cast<size_t>(i)])) : 0;
}
// A trigger is stored like a bool; what sets it apart is that TryTransition clears it when a
// transition that tests it fires.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->ParameterIndex(name) >= 0;
}

int Animator::LayerCount() const { return static_cast<int>(State().layers.size()); }

int Animator::GetLayerIndex(std::string_view name) const { return controller ? controller->LayerIndex(name) : -1; }

float Animator::GetLayerWeight(int layer) const {
    Runtime& r = State();
    return layer >= 0 && layer < static_cast<int>(r.layers.size()) ? r.layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    Runtime& r = State();
    if (layer >= 0 && layer < static_cast<int>(r.layers.size()))
        r.layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    State();
    const int s = controller ? controller->StateIndex(layer, state) : -1;
    if (s < 0) {
        if (FirstWarning('s', state))
            Log::Warning("Animator on '{0}': no state '{1}' in layer {2}", Owner().name, state, layer);
        return;
    }
    // Restarts the state even when it is already current, and the raised epoch ends any event loop
    // still running on that layer.
    Enter(layer, s, normalizedTime);
}

const std::string& Animator::CurrentStateName(int layer) const {
    Runtime& r = State();
    if (layer < 0 || layer >= static_cast<int>(r.layers.size())) return kNoState;
    const int s = r.layers[static_cast<size_t>(layer)].state;
    return s < 0 ? kNoState : controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

float Animator::NormalizedTime(int layer) const {
    Runtime& r = State();
    if (layer < 0 || layer >= static_cast<int>(r.layers.size())) return 0;
    return static_cast<float>(r.layers[static_cast<size_t>(layer)].normalized);
}

// Makes a state current and, on its first entry, looks up the transforms that its clip's curves
// name. It uses rt directly because State calls it in the middle of building, so other callers
// must have gone through State before.
void Animator::Enter(int layer, int state, float normalizedTime) const {
    LayerRuntime& l = rt->layers[static_cast<size_t>(layer)];
    const AnimatorLayer& data = controller->layers[static_cast<size_t>(layer)];
    if (state < 0 || state >= static_cast<int>(data.states.size())) return;
    l.state = state;
    l.normalized = std::max(0.0f, normalizedTime);
    l.fresh = true;
    // Tells Advance that a handler changed the state, even if the same state was entered again.
    ++l.epoch;
    const size_t s = static_cast<size_t>(state);
    if (l.bound[s]) return;
    l.bound[s] = true;
    const AnimatorState& st = data.states[s];
    if (!st.clip) return;
    auto& refs = l.bindings[s];
    for (const TransformCurve& c : st.clip->curves) {
        Transform* t = c.path.empty() ? &GetTransform() : GetTransform().Find(c.path);
        if (!t && FirstWarning('c', c.path))
            Log::Warning("Animator on '{0}': clip '{1}' animates a missing transform '{2}'", Owner().name,
                         st.clip->name, c.path);
        // A missing transform is stored as an empty reference, so that refs[i] still belongs to
        // curves[i] when ApplyCurves pairs them by index.
        refs.emplace_back(t);
    }
}

bool Animator::Holds(const AnimatorTransition& t, const LayerRuntime& l) const {
    if (t.destinationIndex < 0) return false;
    // Exit time is counted in plays of the clip and compared with the unwrapped time: 0.9 passes
    // near the end of the first play, 1.5 only halfway through the second.
    if (t.hasExitTime && l.normalized < t.exitTime - kTimeSlack) return false;
    // With neither an exit time nor a condition there is nothing to wait for, so the transition
    // never fires.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    const Runtime& r = *rt;
    for (const AnimatorCondition& c : t.conditions) {
        // An unresolved parameter blocks the transition. TryTransition relies on this when it
        // indexes the parameters of the chosen one without a check.
        if (c.parameterIndex < 0) return false;
        const float v = r.params[static_cast<size_t>(c.parameterIndex)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = Truthy(v); break;
            case ConditionMode::IfNot: ok = !Truthy(v); break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            // Both sides are rounded, so integer parameters compare exactly although they are
            // stored as floats.
            case ConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            case ConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition(int layer) {
    LayerRuntime& l = rt->layers[static_cast<size_t>(layer)];
    const AnimatorLayer& data = controller->layers[static_cast<size_t>(layer)];
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : data.anyStateTransitions) {
        // Without this skip, a condition that stays true would re-enter the current state on every
        // step and hold its clip at the start.
        if (!t.canTransitionToSelf && t.destinationIndex == l.state) continue;
        if (Holds(t, l)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const AnimatorTransition& t : data.states[static_cast<size_t>(l.state)].transitions)
            if (Holds(t, l)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;
    // Only the chosen transition's triggers are cleared. Parameters are shared by the layers, so a
    // trigger consumed here already reads as unset when later layers test it in the same step.
    for (const AnimatorCondition& c : chosen->conditions)
        if (controller->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
            rt->params[static_cast<size_t>(c.parameterIndex)] = 0;
    Enter(layer, chosen->destinationIndex, 0);
    return true;
}

void Animator::Advance(int layer, float delta) {
    LayerRuntime& l = rt->layers[static_cast<size_t>(layer)];
    const AnimatorState& st = controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
    const AnimationClip* clip = st.clip.get();
    const float length = clip ? clip->length : 1.0f;
    float rate = st.speed * speed;
    if (st.speedParameterIndex >= 0) rate *= rt->params[static_cast<size_t>(st.speedParameterIndex)];
    // Negative rates become 0: time never runs backwards, and the event window below keeps its
    // start at or before its end.
    rate = std::max(0.0f, rate);
    const double prev = l.normalized;
    // Converts seconds to plays of the clip: 0.1 seconds at rate 2 in a 4 second clip adds 0.05. A
    // clip of zero length counts as played once straight away.
    const double next = length > 0 ? prev + static_cast<double>(delta) * rate / length : std::max(prev, 1.0);
    const bool includeStart = l.fresh;
    l.fresh = false;
    l.normalized = next;
    // The time has already moved on, so a layer of weight 0 keeps its place in the clip but fires
    // no events.
    if (!clip || clip->events.empty() || l.weight <= 0) return;

    // Events fire in the window (prev, next], shifted by the slack so that an event landing on a boundary
    // fires in exactly one step; a fresh state's window includes its start.
    const uint32_t epoch = l.epoch;
    const AnimatorController* built = rt->built;
    Ref<Animator> self(this);
    // Fires one event and returns whether the loop may go on. It is false once the handler has
    // deleted or disabled the animator, had the runtime data rebuilt for another controller, or
    // changed this layer's state. The self test comes first because the others read members.
    auto fire = [&](const AnimationEvent& e) {
        FireEvent(e);
        return self.Get() && IsActiveAndEnabled() && rt->built == built &&
               rt->layers[static_cast<size_t>(layer)].epoch == epoch;
    };
    auto inWindow = [&](double n, double lo, double hi) {
        return (includeStart ? n >= lo - kTimeSlack : n > lo + kTimeSlack) && n <= hi + kTimeSlack;
    };
    if (!clip->loop) {
        // Both ends are capped at 1. Once a step starts at or past 1 the window is empty, so an
        // event at the very end does not repeat while the last pose is held.
        const double lo = std::min(prev, 1.0);
        const double hi = std::min(next, 1.0);
        for (const AnimationEvent& e : clip->events)
            if (inWindow(e.time / length, lo, hi) && !fire(e)) return;
        return;
    }
    // Pass k places an event at k + e.time / length. When a 2 second clip goes from 0.9 to 1.2, an
    // event at 0.2 seconds is tried at 0.1, outside the window, and then at 1.1, where it fires.
    const double first = std::floor(prev);
    const double last = std::min(std::floor(next), first + kMaxLoopsPerStep);
    for (double k = first; k <= last; ++k)
        for (const AnimationEvent& e : clip->events)
            if (inWindow(k + e.time / length, prev, next) && !fire(e)) return;
}

void Animator::ApplyCurves(int layer) {
    LayerRuntime& l = rt->layers[static_cast<size_t>(layer)];
    if (l.weight <= 0) return;
    const AnimatorState& st = controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
    const AnimationClip* clip = st.clip.get();
    if (!clip || clip->curves.empty()) return;
    // A looping clip is sampled at the fraction of the current play, so 2.25 reads a quarter of
    // the way in; other clips stay at their end after 1.
    const double n = clip->loop ? l.normalized - std::floor(l.normalized) : std::min(l.normalized, 1.0);
    const float time = static_cast<float>(n) * clip->length;
    const auto& refs = l.bindings[static_cast<size_t>(l.state)];
    for (size_t i = 0; i < clip->curves.size() && i < refs.size(); ++i) {
        Transform* t = refs[i].Get();
        if (!t) continue;
        const TransformCurve& c = clip->curves[i];
        const Vector3 v = c.Evaluate(time);
        // Each value is blended from what the transform holds now, which includes what earlier
        // layers wrote in this step. At weight 0.25, a position of 0 and a curve value of 8 give
        // 2; at weight 1 the curve replaces the earlier value.
        switch (c.property) {
            case CurveProperty::LocalPosition: t->SetLocalPosition(Vector3::Lerp(t->LocalPosition(), v, l.weight)); break;
            case CurveProperty::LocalScale: t->SetLocalScale(Vector3::Lerp(t->LocalScale(), v, l.weight)); break;
            case CurveProperty::LocalEulerAngles:
                t->SetLocalRotation(Quaternion::Slerp(t->LocalRotation(), Quaternion::Euler(v), l.weight));
                break;
        }
    }
}

void Animator::Evaluate(float delta) {
    Runtime& r = State();
    if (!controller) return;
    const std::shared_ptr<AnimatorController> keep = controller;  // a handler may swap it; its clips stay alive
    Ref<Animator> self(this);
    const uint32_t layers = static_cast<uint32_t>(r.layers.size());
    for (uint32_t i = 0; i < layers; ++i) {
        const int layer = static_cast<int>(i);
        if (rt->layers[i].state < 0) continue;
        TryTransition(layer);
        // Runs right after the transition test, so a newly entered state gets the whole delta; a
        // negative delta counts as 0.
        Advance(layer, std::max(0.0f, delta));
        if (!self.Get() || rt->built != keep.get() || controller != keep) return;  // an event handler deleted it or swapped controllers
        ApplyCurves(layer);
    }
}

void Animator::FireEvent(const AnimationEvent& event) {
    bool handled = false;
    for (AnimationEventReceiver* r : Owner().GetComponents<AnimationEventReceiver>())
        detail::Guarded("animation event", [&] { handled = r->Receive(event) || handled; });
    if (!handled && FirstWarning('e', event.function))
        Log::Warning("Animator on '{0}': no receiver for animation event '{1}'", Owner().name, event.function);
}

void Animator::Update() {
    const float delta = updateMode == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (delta <= 0) return;  // frozen: no transition, no time, no event
    Evaluate(delta);
}

}  // namespace engine
