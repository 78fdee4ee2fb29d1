/*
 * Connects a joint component to the world that simulates it. OnEnable registers it, and OnDisable
 * or the destructor removes it. Setters store their value first and then call Changed, which marks
 * the world-side state for a rebuild; settings that define the joint's geometry also drop its
 * frame. Before registration the values simply wait in the fields.
 */
#include "engine/physics/Joint.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

// state is not copied, so the new joint has to register for itself in OnEnable.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      connectedAnchor(other.connectedAnchor),
      autoConfigure(other.autoConfigure),
      enableCollision(other.enableCollision),
      breakForce(other.breakForce),
      breakTorque(other.breakTorque),
      massScale(other.massScale),
      connectedMassScale(other.connectedMassScale) {}

Joint::~Joint() {
    if (detail::JointState* s = state.Get()) s->world->Remove(*this);
}

void Joint::Changed(bool reframe) {
    detail::JointState* s = state.Get();
    if (!s) return;
    // Cleared before the world is notified, so the rebuild sees that the frame must be taken
    // again.
    if (reframe) s->framed = false;
    s->world->JointChanged(*s);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody = body;
    Changed(true);
}
void Joint::SetAnchor(const Vector3& value) {
    anchor = value;
    Changed(true);
}
void Joint::SetAxis(const Vector3& value) {
    axis = value;
    Changed(true);
}
void Joint::SetConnectedAnchor(const Vector3& value) {
    connectedAnchor = value;
    // An explicit anchor turns automatic placement off; otherwise the given point would not be
    // kept.
    autoConfigure = false;
    Changed(true);
}
void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigure = value;
    Changed(true);
}
void Joint::SetBreakForce(float value) {
    breakForce = value;
    Changed();
}
void Joint::SetBreakTorque(float value) {
    breakTorque = value;
    Changed();
}
void Joint::SetEnableCollision(bool value) {
    enableCollision = value;
    Changed();
}
void Joint::SetMassScale(float value) {
    // Zero, negative and NaN values fail this test and leave the old scale in place.
    if (value > 0) massScale = value;
}
void Joint::SetConnectedMassScale(float value) {
    if (value > 0) connectedMassScale = value;
}

bool Joint::IsHolding() const {
    detail::JointState* s = state.Get();
    if (!s) return false;
    // Pending changes are applied first, since they can alter whether the joint holds.
    s->world->Flush();
    return s->holding;
}

void Joint::OnEnable() {
    if (state.Get()) return;
    if (PhysicsWorld* w = PhysicsWorld::For(Owner())) w->Impl().Add(*this);
}

void Joint::OnDisable() {
    if (detail::JointState* s = state.Get()) s->world->Remove(*this);
}

}  // namespace engine
