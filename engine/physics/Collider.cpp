/*
 * Ties a collider component to its physics world. OnEnable registers it and OnDisable or the
 * destructor removes it; in between, the state pointer leads to the world-side record. Changes and
 * shape queries go through that record, and without one they do nothing or fall back to the
 * component's own transform.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsSettings.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
uint64_t NextSerial() {
    static uint64_t counter = 0;
    // Numbers start at 1 and are not reused, so a serial identifies one collider for the whole
    // run.
    return ++counter;
}
}  // namespace

Collider::Serial::Serial() : value(NextSerial()) {}
Collider::Serial::Serial(const Serial&) : value(NextSerial()) {}

Collider::Collider() = default;

// serial and state are left out on purpose: the copy draws a new number and starts unregistered.
Collider::Collider(const Collider& other) : Component(other), trigger(other.trigger) {}

Collider::~Collider() {
    if (detail::ColliderState* s = state.Get()) s->world->Remove(*this);
    auto& ignored = detail::Settings().ignoredPairs;
    // Ignored pairs are keyed by serial, and this one will not come back, so its entries would
    // only pile up.
    if (!ignored.empty())
        std::erase_if(ignored, [&](const auto& p) { return p.first == serial.value || p.second == serial.value; });
}

void Collider::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    if (detail::ColliderState* s = state.Get()) s->world->TriggerChanged(*s);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // While registered, the world's own assignment is the answer. Otherwise the walk below starts
    // at this object and takes the nearest active, enabled body.
    if (const detail::ColliderState* s = state.Get()) return s->body ? s->body->rb : nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (Rigidbody* rb : t->Owner().GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider::HasShape() const {
    detail::ColliderState* s = state.Get();
    if (!s) return false;
    // Applies pending changes first, so the answer reflects the latest setters.
    s->world->Flush();
    // A shape exists either as the collider's own collision object or as a child of its body's
    // compound.
    return s->valid && (s->object || (s->body && s->child >= 0));
}

Bounds Collider::GetBounds() const {
    Vector3 mn, mx;
    if (detail::ColliderState* s = state.Get(); s && s->world->ShapeBounds(*s, mn, mx)) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }
    return Bounds(GetTransform().Position(), Vector3::zero);
}

void Collider::OnEnable() {
    // Prevents a second registration when the collider is already in a world.
    if (state.Get()) return;
    if (PhysicsWorld* w = PhysicsWorld::For(Owner())) w->Impl().Add(*this);
}

void Collider::OnDisable() {
    if (detail::ColliderState* s = state.Get()) s->world->Remove(*this);
}

void Collider::ShapeChanged() {
    if (detail::ColliderState* s = state.Get()) s->world->ShapeChanged(*s);
}

}  // namespace engine
