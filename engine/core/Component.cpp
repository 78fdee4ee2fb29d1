/*
 * Links a component's own switches and timers to the engine. SetEnabled keeps the flag, the
 * engine's live list and the enable callbacks in step, while routines and delayed calls are passed
 * on with this component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// Only the enabled flag is carried over; owner and lifecycle state keep their defaults, so a copy
// begins unattached and not yet awoken.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() {
    // Leaves the live list without calling OnDisable, because the derived part is already gone by
    // now.
    if (live) Engine::OnComponentDisabled(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // In these states only the flag changes and no callback is raised.
    if (!owner || !owner->ActiveInHierarchy() || !awoken || destroying) return;
    if (value && !live) {
        // Registration comes first, so a SetEnabled(false) made inside OnEnable finds the
        // component live and takes effect.
        Engine::OnComponentEnabled(*this);
        OnEnable();
    } else if (!value && live) {
        Engine::OnComponentDisabled(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
void Component::StopAllCoroutines() { Routines::StopAll(*this); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    // Interval 0 marks a call that runs once.
    Engine::ScheduleCall(*this, std::move(name), Time::GameTime() + delay, 0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float interval, std::function<void()> fn) {
    Engine::ScheduleCall(*this, std::move(name), Time::GameTime() + delay, interval, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    std::string n(name);
    Engine::CancelCalls(*this, &n);
}
void Component::CancelInvoke() { Engine::CancelCalls(*this, nullptr); }

bool Component::IsInvoking(std::string_view name) const {
    std::string n(name);
    return Engine::HasCalls(*this, &n);
}
bool Component::IsInvoking() const { return Engine::HasCalls(*this, nullptr); }

}  // namespace engine
