/*
 * Moves an upright capsule by displacements. SimpleMove turns a speed and gravity into a
 * displacement for Move, which has the world do the sweep and keeps the returned flags. Those
 * flags decide, on the next SimpleMove, whether the fall goes on.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

void CharacterController::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void CharacterController::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    height = value;
    ShapeChanged();
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!detail::IsFinite(motion)) {
        Log::Warning("CharacterController on '{0}': non-finite motion ignored", Owner().name);
        return flags;
    }
    detail::ColliderState* s = LiveState();
    if (!s || !IsActiveAndEnabled()) return CollisionFlags::None;
    Vector3 before = GetTransform().Position();
    flags = s->world->MoveController(*this, motion);
    float dt = Time::DeltaTime();
    // Uses the distance really covered, not the one asked for: blocked after 0.04 m in 0.02 s
    // gives 2 m/s. A zero delta would divide by zero.
    velocity = dt > 0 ? (GetTransform().Position() - before) / dt : Vector3::zero;
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    float dt = Time::DeltaTime();
    // IsGrounded() still reflects the previous move here. In the air at -1 m/s, with gravity -9.81
    // and dt 0.02, the speed becomes -1.1962.
    fallSpeed = IsGrounded() ? 0.0f : fallSpeed + Physics::Gravity().y * dt;
    Vector3 motion{speed.x * dt, fallSpeed * dt, speed.z * dt};
    // On the ground fallSpeed is 0, so a small downward push (-0.003924 m with those numbers) lets
    // the sweep touch the ground again and keep the Below flag.
    if (IsGrounded()) motion.y = std::min(motion.y, Physics::Gravity().y * dt * dt);
    Move(motion);
    return IsGrounded();
}

detail::ShapeDesc CharacterController::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Controller;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.direction = 1;
    return d;
}

}  // namespace engine
