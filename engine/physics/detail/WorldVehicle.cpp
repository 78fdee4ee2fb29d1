// Wheels of WorldImpl: ray-cast suspensions and tyre grip, solved as impulses on the vehicle body before Bullet
// steps. The solve predicts the body's velocity at the end of the step (gravity and the forces added so far
// included), so that grip can hold a body against gravity exactly.

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

constexpr int kFrictionIterations = 6;
constexpr float kRadToDeg = 57.2957795f;

struct WheelWork {
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    btVector3 contact, normal, forward, side, r;
    float extension = 0;
    float load = 0;            // newtons
    float capForward = 0;      // N·s the tyre can pass along its rolling direction (peak)
    float capSide = 0;         // N·s sideways (peak)
    float drive = 0;           // N·s of motor push
    float brakeCap = 0;        // N·s the brake can resist
    float brake = 0, forwardImpulse = 0, sideImpulse = 0;  // accumulated
    float slipForward = 0, slipSide = 0;
    ColliderState* ground = nullptr;
    btRigidBody* groundBody = nullptr;
};

/// Velocity of a point on a Bullet rigid body (zero for none).
btVector3 PointVelocity(const btRigidBody* b, const btVector3& p) {
    return b ? b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

btRigidBody* BodyOf(const ColliderState* c) {
    if (!c) return nullptr;
    if (c->object) return btRigidBody::upcast(c->object.get());
    return c->body ? c->body->core.get() : nullptr;
}

}  // namespace

void WorldImpl::Vehicles(float dt) {
    std::vector<WheelWork> work;
    for (auto& entry : bodies) {
        BodyState& b = *entry;
        if (b.wheels.empty() || !b.inWorld) continue;
        btRigidBody& core = *b.core;
        const float invMass = b.kinematic ? 0.0f : core.getInvMass();
        const btMatrix3x3& invInertia = core.getInvInertiaTensorWorld();
        const btVector3 com = core.getCenterOfMassPosition();

        // The body's velocity as the step would leave it without wheels.
        btVector3 v = core.getLinearVelocity(), w = core.getAngularVelocity();
        if (!b.kinematic) {
            v += (core.getGravity() + core.getTotalForce() * invMass) * dt;
            w += invInertia * core.getTotalTorque() * dt;
        }
        auto push = [&](const btVector3& impulse, const btVector3& r) {
            v += impulse * invMass * core.getLinearFactor();
            w += invInertia * r.cross(impulse) * core.getAngularFactor();
        };
        auto massAlong = [&](const btVector3& r, const btVector3& dir) {
            btVector3 rn = r.cross(dir);
            float inv = invMass + rn.dot(invInertia * rn);
            return inv > 0 ? 1.0f / inv : 0.0f;
        };

        work.clear();
        int grounded = 0;
        for (WheelCollider* wc : b.wheels) {
            WheelWork ww;
            ww.wheel = wc;
            if (!wc->IsActiveAndEnabled()) continue;
            ColliderState* ws = wc->LiveState();
            Transform& t = wc->GetTransform();
            const Quaternion rot = t.Rotation();
            const Vector3 up3 = rot * Vector3::up;
            const Vector3 mount = t.TransformPoint(wc->center);
            const float travel = std::max(0.0f, wc->suspensionDistance), radius = std::max(0.01f, wc->radius);
            QueryFilter f;
            f.triggers = false;
            f.pairWith = ws;
            RaycastHit hit;
            ww.extension = travel;
            if (ws && Raycast(mount, -up3, travel + radius, f, hit)) {
                ww.grounded = true;
                ww.extension = std::clamp(hit.distance - radius, 0.0f, travel);
                ww.contact = ToBt(hit.point);
                ww.normal = ToBt(hit.normal);
                ww.ground = hit.collider->LiveState();
                ww.groundBody = BodyOf(ww.ground);
                if (ww.groundBody && ww.groundBody->isStaticOrKinematicObject() && ww.groundBody->getInvMass() == 0 &&
                    !ww.groundBody->isKinematicObject())
                    ww.groundBody = nullptr;
                Vector3 heading = rot * (Quaternion::Euler(0, wc->steerAngle, 0) * Vector3::forward);
                btVector3 fw = ToBt(heading);
                fw -= ww.normal * fw.dot(ww.normal);
                ww.forward = fw.length2() > 1e-12f ? fw.normalized() : ToBt(rot * Vector3::forward);
                ww.side = ww.normal.cross(ww.forward).normalized();
                ww.r = ww.contact - com;
                ++grounded;
            }
            work.push_back(ww);
        }

        // Suspension: spring toward the target point of the travel, carrying the wheel's share of the weight;
        // implicit in the damper and spring so that stiff settings stay stable at the fixed step.
        const float weightShare = (invMass > 0 ? 1.0f / invMass : 0.0f) * core.getGravity().length() /
                                  static_cast<float>(b.wheels.size());
        for (WheelWork& ww : work) {
            if (!ww.grounded) continue;
            WheelCollider& wc = *ww.wheel;
            const btVector3 up = ToBt(wc.GetTransform().Up());
            const float travel = std::max(0.0f, wc.suspensionDistance);
            const float compression = travel - ww.extension;
            const float target = travel * (1.0f - std::clamp(wc.suspensionSpring.targetPosition, 0.0f, 1.0f));
            const float k = std::max(0.0f, wc.suspensionSpring.spring), c = std::max(0.0f, wc.suspensionSpring.damper);
            const btVector3 wheelPoint = ToBt(wc.GetTransform().TransformPoint(wc.center)) - up * ww.extension;
            const btVector3 rw = wheelPoint - com;
            // Compression speed: the body's point moving toward the ground.
            const float speed = -(v + w.cross(rw) - PointVelocity(ww.groundBody, ww.contact)).dot(up);
            const float inv = grounded * invMass;
            float impulse = dt * (weightShare + k * (compression - target) + (k * dt + c) * speed) /
                            (1 + dt * (k * dt + c) * inv);
            impulse = std::max(0.0f, impulse);
            ww.load = impulse / dt;
            if (!b.kinematic) push(up * impulse, rw);
            ww.r = rw;  // suspension and tyre act at the wheel centre: steadier than the contact point
            ww.capForward = wc.forwardFriction.Evaluate(0) * ww.load * dt;
            ww.capSide = wc.sidewaysFriction.Evaluate(0) * ww.load * dt;
            ww.drive = wc.motorTorque / std::max(0.01f, wc.radius) * dt;
            ww.brakeCap = std::max(0.0f, wc.brakeTorque) / std::max(0.01f, wc.radius) * dt;
            // The suspension impulse itself goes to the body now.
            if (!b.kinematic) core.applyImpulse(up * impulse, rw);
            if (ww.groundBody && !ww.groundBody->isKinematicObject())
                ww.groundBody->applyImpulse(-up * impulse, ww.contact - ww.groundBody->getCenterOfMassPosition());
        }

        // Tyre grip: sequential impulses against the predicted velocity, within the friction caps.
        if (!b.kinematic && grounded > 0) {
            for (int it = 0; it < kFrictionIterations; ++it) {
                for (WheelWork& ww : work) {
                    if (!ww.grounded) continue;
                    btVector3 vc = v + w.cross(ww.r) - PointVelocity(ww.groundBody, ww.contact);
                    // Sideways: cancel the lateral slide.
                    float ms = massAlong(ww.r, ww.side);
                    float vs = vc.dot(ww.side);
                    float side = std::clamp(ww.sideImpulse - vs * ms, -ww.capSide, ww.capSide);
                    push(ww.side * (side - ww.sideImpulse), ww.r);
                    ww.sideImpulse = side;
                    // Forward: the motor pushes, the brake holds, the tyre passes at most its cap.
                    vc = v + w.cross(ww.r) - PointVelocity(ww.groundBody, ww.contact);
                    float mf = massAlong(ww.r, ww.forward);
                    float vf = vc.dot(ww.forward);
                    if (ww.brakeCap > 0) ww.brake = std::clamp(ww.brake - vf * mf, -ww.brakeCap, ww.brakeCap);
                    float fwd = std::clamp(ww.drive + ww.brake, -ww.capForward, ww.capForward);
                    push(ww.forward * (fwd - ww.forwardImpulse), ww.r);
                    ww.forwardImpulse = fwd;
                }
            }
            // A tyre at its cap slides: the curve then gives the grip at that sliding speed.
            for (WheelWork& ww : work) {
                if (!ww.grounded) continue;
                WheelCollider& wc = *ww.wheel;
                btVector3 vc = v + w.cross(ww.r) - PointVelocity(ww.groundBody, ww.contact);
                ww.slipSide = vc.dot(ww.side);
                ww.slipForward = vc.dot(ww.forward);
                if (ww.capSide > 0 && std::fabs(ww.sideImpulse) >= ww.capSide * 0.999f) {
                    float value = wc.sidewaysFriction.Evaluate(ww.slipSide) * ww.load * dt;
                    float reduced = std::copysign(std::min(value, ww.capSide), ww.sideImpulse);
                    push(ww.side * (reduced - ww.sideImpulse), ww.r);
                    ww.sideImpulse = reduced;
                }
                float wanted = ww.drive + ww.brake;
                if (ww.capForward > 0 && std::fabs(wanted) > ww.capForward * 1.001f) {
                    float slip = (std::fabs(wanted) - ww.capForward) / std::max(massAlong(ww.r, ww.forward), 1e-6f);
                    float value = wc.forwardFriction.Evaluate(slip) * ww.load * dt;
                    float reduced = std::copysign(std::min(value, ww.capForward), ww.forwardImpulse);
                    push(ww.forward * (reduced - ww.forwardImpulse), ww.r);
                    ww.forwardImpulse = reduced;
                    ww.slipForward = slip;
                }
                btVector3 impulse = ww.side * ww.sideImpulse + ww.forward * ww.forwardImpulse;
                core.applyImpulse(impulse, ww.r);
                if (ww.groundBody && !ww.groundBody->isKinematicObject())
                    ww.groundBody->applyImpulse(-impulse, ww.contact - ww.groundBody->getCenterOfMassPosition());
            }
            bool driven = false;
            for (WheelWork& ww : work) driven = driven || ww.wheel->motorTorque != 0;
            if (driven) core.activate(true);
        }

        // What the wheels show: ground contact, suspension, rolling.
        for (WheelWork& ww : work) {
            WheelCollider& wc = *ww.wheel;
            const float radius = std::max(0.01f, wc.radius);
            wc.grounded = ww.grounded;
            wc.extension = ww.extension;
            wc.lastExtension = ww.extension;
            float spinRate;  // rad/s
            if (ww.grounded) {
                wc.hit.point = FromBt(ww.contact);
                wc.hit.normal = FromBt(ww.normal);
                wc.hit.forwardDir = FromBt(ww.forward);
                wc.hit.sidewaysDir = FromBt(ww.side);
                wc.hit.force = ww.load;
                wc.hit.forwardSlip = ww.slipForward;
                wc.hit.sidewaysSlip = ww.slipSide;
                wc.hit.collider = ww.ground ? ww.ground->collider : nullptr;
                btVector3 vc = core.getLinearVelocity() + core.getAngularVelocity().cross(ww.r);
                spinRate = wc.brakeTorque > 0 && std::fabs(ww.brake) < ww.brakeCap * 0.999f
                               ? 0.0f
                               : vc.dot(ww.forward) / radius;
            } else {
                wc.hit = WheelHit{};
                const float inertia = std::max(0.5f * wc.mass * radius * radius, 1e-3f);
                float rate = wc.rpm * 2 * 3.14159265f / 60;
                rate += (wc.motorTorque - std::copysign(std::max(0.0f, wc.brakeTorque), rate)) / inertia * dt;
                spinRate = rate;
            }
            wc.rpm = spinRate * 60 / (2 * 3.14159265f);
            wc.spin = std::fmod(wc.spin + spinRate * dt * kRadToDeg, 360.0f);
        }
    }
}

}  // namespace engine::detail
