#pragma once
// Receives the events of the Animator on the same object and calls the game method registered under the
// event's function name. Register handlers in Awake (each copy of a template wakes and registers its own), or
// capture Refs so that copies rewrite them; or derive and override Receive:
//
//   class AttackAnimationEvent : public Behaviour<AttackAnimationEvent, AnimationEventReceiver> {
//       void Awake() override { On("AttackEvent", [this] { AttackEvent(); }); }
//   };
//
// Every receiver on the object gets each event, enabled or not. Handlers are scene data: a copy of the
// component copies them.
// Threading: main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationEventReceiver : public Behaviour<AnimationEventReceiver> {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    /// Calls `fn` for events named `function`, replacing an earlier handler of that name.
    void On(std::string function, Handler fn);
    void On(std::string function, std::function<void()> fn);
    /// Forgets the handler of `function`.
    void Remove(std::string_view function);
    bool Handles(std::string_view function) const;

    /// Delivers `event`; true when a handler took it.
    virtual bool Receive(const AnimationEvent& event);

private:
    std::vector<std::pair<std::string, Handler>> handlers;
};

}  // namespace engine
