#pragma once
// The animator component: runs an AnimatorController's layers on its object. Each frame (in Update, by the
// scaled delta; frozen at time scale 0 unless the update mode is unscaled) every layer
//   1. fires at most one transition: any-state transitions first, then the current state's, in order; the
//      first whose conditions all hold (and whose exit time has passed) wins and consumes the triggers it tests;
//   2. advances the state's clip and fires the clip's events whose times it passed, once each (an event at 0
//      fires on entering the state; a non-looping clip holds its last pose and fires nothing more);
//   3. writes the clip's curves to the transforms they name (so animated colliders move with them).
// Triggers stay set until a transition consumes them or ResetTrigger. Parameters of unknown names are ignored
// (logged once per name). Disabling the animator freezes it where it is; enabling it again continues.
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"

namespace engine {

class Transform;

class Animator : public Behaviour<Animator> {
public:
    /// Which clock the animator runs on.
    enum class UpdateMode {
        Normal,        ///< game time: frozen at time scale 0
        UnscaledTime,  ///< the unscaled frame delta (menus and panels shown while the game is paused)
    };

    std::shared_ptr<AnimatorController> controller;  ///< shared asset
    float speed = 1;                                 ///< multiplies every state's speed
    UpdateMode updateMode = UpdateMode::Normal;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// True while the trigger is set (not yet consumed).
    bool IsTriggerSet(std::string_view name) const { return GetBool(name); }
    bool HasParameter(std::string_view name) const;

    int LayerCount() const;
    /// Index of the layer named `name`, or -1.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// Jumps to `state` of `layer` at `normalizedTime` (0 = the clip's start).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    /// Name of the current state of `layer` ("" when there is none).
    const std::string& CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
    /// Plays of the current state's clip so far (1 = played once; grows past 1 while it holds or loops).
    float NormalizedTime(int layer = 0) const;

    /// Advances every layer by `delta` seconds now (Update does this each frame).
    void Evaluate(float delta);
    /// Hands `event` to the receivers on this object, as a clip would.
    void FireEvent(const AnimationEvent& event);

    void Update() override;

private:
    struct LayerRuntime {
        int state = -1;
        double normalized = 0;
        bool fresh = true;      // just entered: events at the start fire on the next advance
        float weight = 1;
        uint32_t epoch = 0;     // grows on every state change
        std::vector<std::vector<Ref<Transform>>> bindings;  // per state, per curve; filled on first entry
        std::vector<bool> bound;
    };
    struct Runtime {
        const AnimatorController* built = nullptr;
        std::vector<float> params;
        std::vector<LayerRuntime> layers;
        std::vector<std::string> warned;
    };

    Runtime& State() const;
    int Param(std::string_view name) const;
    /// True the first time `key` of `kind` ('p'arameter, 's'tate, 'c'urve, 'e'vent) is seen, so that a warning
    /// about it is logged once; false after.
    bool FirstWarning(char kind, std::string_view key) const;
    void Enter(int layer, int state, float normalizedTime) const;
    bool TryTransition(int layer);
    bool Holds(const AnimatorTransition& t, const LayerRuntime& l) const;
    void Advance(int layer, float delta);
    void ApplyCurves(int layer);

    mutable RuntimeOnly<Runtime> rt;
};

}  // namespace engine
