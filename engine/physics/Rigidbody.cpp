/*
 * The component side of a rigid body: it stores the settings and passes changes to the world that
 * holds its body state. OnEnable registers it and OnDisable or the destructor removes it; in
 * between, Live returns the state, and without registration it returns nullptr. Setters still
 * store their values then, and velocities wait in pending fields, but forces and torques are
 * dropped. Non-finite input is rejected before it reaches the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
// Each value is both an index into kWhatNames and a bit number in warned, so the two lists must
// keep the same order and stay within 32 entries.
enum What { kMass, kVelocity, kAngularVelocity, kForce, kTorque, kPosition, kCenterOfMass, kDrag, kRotation };
const char* const kWhatNames[] = {"mass",     "velocity", "angular velocity", "force",   "torque",
                                  "position", "centre of mass", "drag",       "rotation"};
}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other) = default;

Rigidbody::~Rigidbody() {
    if (detail::BodyState* b = state.Get()) b->world->Remove(*this);
}

detail::BodyState* Rigidbody::Live() const { return state.Get(); }

// Like Live, but lets the world settle the body first; used where velocity or sleep state is read
// or overwritten.
detail::BodyState* Rigidbody::Settled() const {
    detail::BodyState* b = state.Get();
    if (b) b->world->Settle(*b);
    return b;
}

bool Rigidbody::Finite(const Vector3& v, int what) const {
    if (detail::IsFinite(v)) return true;
    // One bit per kind of value limits the log to one warning per kind, even if a script sends NaN
    // every frame. A bad force, kForce = 3, sets bit value 8; a bad position still warns later.
    uint32_t bit = 1u << what;
    if (!(*warned & bit)) {
        warned.Get() |= bit;
        Log::Warning("Rigidbody on '{0}': non-finite {1} ignored", Owner().name, kWhatNames[what]);
    }
    return false;
}

bool Rigidbody::Finite(float v, int what) const { return Finite(Vector3(v, 0, 0), what); }

void Rigidbody::OnEnable() {
    // Makes a repeated call harmless, so a body is not added twice.
    if (state.Get()) return;
    if (PhysicsWorld* w = PhysicsWorld::For(Owner())) w->Impl().Add(*this);
}

void Rigidbody::OnDisable() {
    if (detail::BodyState* b = state.Get()) b->world->Remove(*this);
}

void Rigidbody::SetMass(float kilograms) {
    if (!Finite(kilograms, kMass)) return;
    // Zero and negative masses are refused and the old mass stays, since a dynamic body needs a
    // positive mass to divide by.
    if (!(kilograms > 0)) {
        Log::Warning("Rigidbody on '{0}': mass {1} ignored (must be positive)", Owner().name, kilograms);
        return;
    }
    mass = kilograms;
    if (detail::BodyState* b = Live()) b->world->BodyChanged(*b);
}

void Rigidbody::SetDrag(float value) {
    if (!Finite(value, kDrag)) return;
    // A negative drag would add speed, so it becomes 0 without a warning.
    drag = std::max(0.0f, value);
    if (detail::BodyState* b = Live()) b->world->BodySettingsChanged(*b);
}

void Rigidbody::SetAngularDrag(float value) {
    // Shares the kDrag bit with SetDrag, so a warning from either one silences the other.
    if (!Finite(value, kDrag)) return;
    angularDrag = std::max(0.0f, value);
    if (detail::BodyState* b = Live()) b->world->BodySettingsChanged(*b);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (detail::BodyState* b = Live()) b->world->BodySettingsChanged(*b);
}

void Rigidbody::SetKinematic(bool value) {
    // Skips BodyChanged when nothing changes, unlike the setters that only report a settings
    // change.
    if (kinematic == value) return;
    kinematic = value;
    if (detail::BodyState* b = Live()) b->world->BodyChanged(*b);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    if (detail::BodyState* b = Live()) b->world->BodySettingsChanged(*b);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    detection = value;
    if (detail::BodyState* b = Live()) b->world->BodySettingsChanged(*b);
}

void Rigidbody::SetIncludeLayers(uint32_t mask) {
    includeLayers = mask;
    if (detail::BodyState* b = Live()) b->world->RefilterBody(*b);
}

void Rigidbody::SetExcludeLayers(uint32_t mask) {
    excludeLayers = mask;
    if (detail::BodyState* b = Live()) b->world->RefilterBody(*b);
}

Vector3 Rigidbody::Velocity() const {
    if (detail::BodyState* b = Settled()) return b->LinearVelocity();
    // Without a body, the getter returns what SetVelocity stored, so the value reads back before
    // registration.
    return *pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v, kVelocity)) return;
    if (detail::BodyState* b = Live())
        b->world->ApplyVelocity(*b, v, Vector3::zero, true, false);
    else
        *pendingVelocity = v;
}

Vector3 Rigidbody::AngularVelocity() const {
    if (detail::BodyState* b = Settled()) return detail::FromBt(b->core->getAngularVelocity());
    return *pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w, kAngularVelocity)) return;
    // The flags pick which velocity is applied: here only the angular one, so the zero vector is a
    // filler and linear motion is kept. SetVelocity does the reverse.
    if (detail::BodyState* b = Live())
        b->world->ApplyVelocity(*b, Vector3::zero, w, false, true);
    else
        *pendingAngularVelocity = w;
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!Finite(worldPoint, kPosition)) return Vector3::zero;
    // Adds the speed due to spin, angular velocity cross offset from the centre of mass. At rest
    // but spinning at (0, 2, 0) rad/s, a point 3 m along x moves at (0, 0, -6) m/s.
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vector3 Rigidbody::CenterOfMass() const {
    if (detail::BodyState* b = Live()) {
        b->world->Flush();
        return b->com;
    }
    // With no body there is no computed centre, so automatic mode reports zero even if an explicit
    // centre was set earlier.
    return autoCenterOfMass ? Vector3::zero : centerOfMass;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local, kCenterOfMass)) return;
    // An explicit centre switches automatic mode off until ResetCenterOfMass is called.
    autoCenterOfMass = false;
    centerOfMass = local;
    if (detail::BodyState* b = Live()) b->world->BodyChanged(*b);
}

void Rigidbody::ResetCenterOfMass() {
    autoCenterOfMass = true;
    if (detail::BodyState* b = Live()) b->world->BodyChanged(*b);
}

// Uses position and rotation only, so the transform's scale does not affect the local offset here.
Vector3 Rigidbody::WorldCenterOfMass() const { return Position() + Rotation() * CenterOfMass(); }

Vector3 Rigidbody::InertiaTensor() const {
    detail::BodyState* b = Live();
    if (!b || b->kinematic) return Vector3::zero;
    b->world->Flush();
    btVector3 inv = b->core->getInvInertiaDiagLocal();
    // Bullet stores the inverse, so each axis is inverted back: 0.5 becomes 2. An inverse of 0
    // means the axis cannot be turned by torque; it is reported as 0 to avoid dividing by zero.
    return {inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0};
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Finite(position, kPosition)) return;
    detail::BodyState* b = Live();
    if (b && kinematic) {
        // The first move request also records the current rotation, so a position alone does not
        // turn the body. If a move is already pending, moveRot may hold a MoveRotation target and
        // must not be overwritten.
        if (!b->movePending) b->moveRot = Rotation();
        b->movePending = true;
        b->movePos = position;
        return;
    }
    // A dynamic or unregistered body moves at once instead; Teleport then tells the world, if
    // there is one.
    GetTransform().SetPosition(position);
    if (b) b->world->Teleport(*b);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!detail::IsFinite(rotation)) {
        // Called only for its warning, which is logged once under kRotation; the NaN vector makes
        // the check fail.
        Finite(Vector3(NAN, 0, 0), kRotation);
        return;
    }
    detail::BodyState* b = Live();
    if (b && kinematic) {
        if (!b->movePending) b->movePos = Position();
        b->movePending = true;
        b->moveRot = rotation.Normalized();
        return;
    }
    GetTransform().SetRotation(rotation);
    if (b) b->world->Teleport(*b);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force, kForce)) return;
    // The null pointer means no point of application and false means a force; AddTorque passes
    // true.
    if (detail::BodyState* b = Live()) b->world->Push(*b, force, nullptr, false, static_cast<int>(mode));
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force, kForce)) return;
    // Turns the body's local direction into world space, using the rotation at the time of the
    // call.
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque, kTorque)) return;
    if (detail::BodyState* b = Live()) b->world->Push(*b, torque, nullptr, true, static_cast<int>(mode));
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque, kTorque)) return;
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Finite(force, kForce) || !Finite(position, kPosition)) return;
    if (detail::BodyState* b = Live()) b->world->Push(*b, force, &position, false, static_cast<int>(mode));
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Packs three scalars into one vector so a single check covers them; any bad one is reported
    // as a force.
    if (!Finite(Vector3(force, radius, upwardsModifier), kForce) || !Finite(position, kPosition)) return;
    // Lowering the origin tilts the push upwards. With the body 3 m to the side at equal height
    // and a modifier of 4, toBody is (3, 4, 0) and distance 5. Force 100 and radius 10 give a
    // falloff of 0.5 and a push of (30, 40, 0).
    Vector3 origin = position - Vector3(0, upwardsModifier, 0);
    Vector3 toBody = WorldCenterOfMass() - origin;
    float distance = toBody.Magnitude();
    // The range is measured from the lowered origin. A radius of 0 or less means no limit and no
    // falloff.
    if (radius > 0 && distance > radius) return;
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // At the origin itself there is no direction to divide out, so the push goes straight up.
    Vector3 dir = distance > 1e-6f ? toBody / distance : Vector3::up;
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    detail::BodyState* b = Settled();
    // Unregistered, kinematic and not yet inserted bodies never count as sleeping.
    return b && b->inWorld && !b->kinematic && !b->core->isActive();
}

void Rigidbody::Sleep() {
    detail::BodyState* b = Settled();
    if (!b || b->kinematic) return;
    // Velocities are zeroed before the state changes, so the body does not resume its old motion
    // when woken.
    b->core->setLinearVelocity(btVector3(0, 0, 0));
    b->core->setAngularVelocity(btVector3(0, 0, 0));
    b->core->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (detail::BodyState* b = Live()) b->world->WakeUp(*b);
}

}  // namespace engine
