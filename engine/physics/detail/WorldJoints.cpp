// Joints of WorldImpl: Bullet constraints for fixed, hinge and configurable joints; spring joints are solved here.

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// Turns joint components into Bullet constraints and reads hinge angles and speeds back from them.
// BuildJoint fixes both anchor frames in body space, links the joint into the lists of its bodies
// and creates the constraint; spring joints get no constraint, and Springs pushes their bodies
// with impulses instead. ReleaseConstraint undoes the links but keeps the frames, so a later
// rebuild restores the same relative pose instead of adopting the current one. Components use
// degrees and Bullet radians. In constraint axis numbers, 0 to 2 are linear and 3 to 5 angular, 3
// being the turn about the joint's X axis.
constexpr float kDeg = 3.14159265358979f / 180.0f;

/// The joint's axes in its object's local space: X along the axis, Y along the secondary axis (or up).
Quaternion JointAxes(const Joint& joint) {
    Vector3 x = joint.Axis().Normalized();
    if (x.SqrMagnitude() == 0) x = Vector3::right;
    Vector3 hint = Vector3::up;
    if (auto* cj = dynamic_cast<const ConfigurableJoint*>(&joint)) hint = cj->SecondaryAxis();
    Vector3 y = hint - x * Vector3::Dot(hint, x);
    // The hint is (nearly) parallel to the axis, so nothing is left after the projection. With
    // axis and hint both up, y is zero and |x.y| is 1, which picks forward.
    if (y.SqrMagnitude() < 1e-8f) {
        hint = std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward;
        y = hint - x * Vector3::Dot(hint, x);
    }
    y = y.Normalized();
    Vector3 z = Vector3::Cross(x, y);
    return Quaternion::FromAxes(x, y, z);
}

// Bullet encodes the motion in the order of the limits: equal means locked, low below high means a
// range, low above high (1, -1) means free. A Limited axis with a limit of 0 is therefore locked.
void SetMotion(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion m, float lo, float hi) {
    switch (m) {
        case ConfigurableJointMotion::Locked: c.setLimit(axis, 0, 0); break;
        case ConfigurableJointMotion::Limited: c.setLimit(axis, lo, hi); break;
        case ConfigurableJointMotion::Free: c.setLimit(axis, 1, -1); break;
    }
}

// Also runs on a live constraint when only settings changed, so switched-off limits, motors and
// springs must be written too, not skipped.
void Configure(btGeneric6DofSpring2Constraint& c, const Joint& joint) {
    if (auto* h = dynamic_cast<const HingeJoint*>(&joint)) {
        for (int i = 0; i < 3; ++i) c.setLimit(i, 0, 0);
        c.setLimit(4, 0, 0);
        c.setLimit(5, 0, 0);
        if (h->UseLimits()) {
            JointLimits l = h->Limits();
            // Sorted because swapped limits would read as a free axis: min 90 and max -90 still
            // give -90 to 90 degrees.
            c.setLimit(3, std::min(l.min, l.max) * kDeg, std::max(l.min, l.max) * kDeg);
            c.setBounce(3, l.bounciness);
        } else {
            c.setLimit(3, 1, -1);
        }
        c.enableMotor(3, h->UseMotor());
        if (h->UseMotor()) {
            JointMotor m = h->Motor();
            c.setTargetVelocity(3, m.targetVelocity * kDeg);
            c.setMaxMotorForce(3, std::max(0.0f, m.force));
        }
        c.enableSpring(3, h->UseSpring());
        if (h->UseSpring()) {
            JointSpring s = h->Spring();
            c.setStiffness(3, std::max(0.0f, s.spring));
            c.setDamping(3, std::max(0.0f, s.damper));
            c.setEquilibriumPoint(3, s.targetPosition * kDeg);
        }
        return;
    }
    if (auto* cj = dynamic_cast<const ConfigurableJoint*>(&joint)) {
        float lin = std::fabs(cj->LinearLimit().limit);
        SetMotion(c, 0, cj->XMotion(), -lin, lin);
        SetMotion(c, 1, cj->YMotion(), -lin, lin);
        SetMotion(c, 2, cj->ZMotion(), -lin, lin);
        float lowX = cj->LowAngularXLimit().limit, highX = cj->HighAngularXLimit().limit;
        SetMotion(c, 3, cj->AngularXMotion(), std::min(lowX, highX) * kDeg, std::max(lowX, highX) * kDeg);
        // Y is the middle angle of the XYZ Euler order, which is singular at 90 degrees, so a
        // limit of 120 becomes 89.
        float y = std::min(std::fabs(cj->AngularYLimit().limit), 89.0f) * kDeg;
        SetMotion(c, 4, cj->AngularYMotion(), -y, y);
        float z = std::fabs(cj->AngularZLimit().limit) * kDeg;
        SetMotion(c, 5, cj->AngularZMotion(), -z, z);
        // The angles Bullet reads when this body has turned by the target relative to the other.
        btVector3 target;
        btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(Quaternion::Inverse(cj->TargetRotation()))),
                                                         target);
        for (int i = 0; i < 3; ++i) {
            JointDrive d = i == 0 ? cj->AngularXDrive() : cj->AngularYZDrive();
            // A damper alone is enough to switch the drive on; it then only resists turning.
            bool on = d.positionSpring > 0 || d.positionDamper > 0;
            c.enableSpring(3 + i, on);
            if (!on) continue;
            c.setStiffness(3 + i, d.positionSpring);
            c.setDamping(3 + i, d.positionDamper);
            c.setEquilibriumPoint(3 + i, target[i]);
        }
    }
}

}  // namespace

// Safe to call on a joint that holds nothing. The constraint leaves the world before it is
// destroyed, because the world keeps a raw pointer to it.
void WorldImpl::ReleaseConstraint(JointState& j) {
    if (j.constraint) {
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    if (j.a && j.b && !j.joint->EnableCollision()) {
        // Removes a single entry: two joints between the same bodies add two, and the pair must
        // stay excluded until both are gone.
        auto drop = [](std::vector<BodyState*>& v, BodyState* x) {
            if (auto it = std::find(v.begin(), v.end(), x); it != v.end()) v.erase(it);
        };
        drop(j.a->noCollide, j.b);
        drop(j.b->noCollide, j.a);
        RefilterBody(*j.a);
    }
    j.a = j.b = nullptr;
    j.holding = false;
}

// Creates the joint, or updates it in place when its bodies and frame are unchanged. If a needed
// body is not in this world, or both ends are the same body, the joint is left released.
void WorldImpl::BuildJoint(JointState& j) {
    Joint& joint = *j.joint;
    j.dirty = false;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    BodyState* a = own ? own->state.Get() : nullptr;
    Rigidbody* connected = joint.ConnectedBody();
    BodyState* b = connected ? connected->state.Get() : nullptr;
    const bool ready = a && a->world == this && a->inWorld && (!connected || (b && b->world == this && b->inWorld)) &&
                       a != b;
    // Same bodies and frame: only the settings changed.
    if (ready && j.holding && j.framed && j.a == a && j.b == b) {
        // btFixedConstraint derives from the 6-dof class, so the first cast alone would match it
        // too.
        if (auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
            c && !dynamic_cast<btFixedConstraint*>(c))
            Configure(*c, joint);
        if (!a->kinematic) a->core->activate(true);
        if (b && !b->kinematic) b->core->activate(true);
        return;
    }
    ReleaseConstraint(j);
    if (j.framed && j.framedToBody && !connected) j.framed = false;  // its body is gone: hold on where it is now
    if (!ready) {
        if (!own) Log::Warning("Joint on '{0}' needs a Rigidbody on the same object", joint.Owner().name);
        return;
    }
    if (!j.framed) {
        Transform& ta = own->GetTransform();
        Vector3 world = ta.TransformPoint(joint.anchor);
        Quaternion axes = JointAxes(joint);
        Quaternion worldAxes = a->rot * axes;
        // Stored relative to the body's origin, not its centre of mass, so a changed centre of
        // mass does not move the anchor. An unrotated body at (1,0,0) with the anchor at world
        // (3,0,0) gives (2,0,0).
        j.posA = Quaternion::Inverse(a->rot) * (world - a->pos);
        j.rotA = axes;
        Vector3 worldB = world;
        if (b) {
            Transform& tb = connected->GetTransform();
            if (joint.autoConfigure)
                joint.connectedAnchor = tb.InverseTransformPoint(world);
            else
                worldB = tb.TransformPoint(joint.connectedAnchor);
            j.posB = Quaternion::Inverse(b->rot) * (worldB - b->pos);
            // Both frames describe the same world axes at this moment, so the joint's angles start
            // at zero in the current pose.
            j.rotB = Quaternion::Inverse(b->rot) * worldAxes;
        } else {
            if (joint.autoConfigure)
                joint.connectedAnchor = world;
            else
                worldB = joint.connectedAnchor;
            j.posB = worldB;
            j.rotB = worldAxes;
        }
        j.framed = true;
        j.framedToBody = b != nullptr;
    }
    j.a = a;
    j.b = b;
    // Set for spring joints as well, which have no constraint to show that they are active.
    j.holding = true;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    if (b && !joint.EnableCollision()) {
        a->noCollide.push_back(b);
        b->noCollide.push_back(a);
        RefilterBody(*a);
    }
    if (!a->kinematic) a->core->activate(true);
    if (b && !b->kinematic) b->core->activate(true);
    if (dynamic_cast<SpringJoint*>(&joint)) return;  // solved in Springs()

    // This body is Bullet's first body: the constraint's angles then read as this body relative to the other.
    btTransform ownFrame(ToBt(j.rotA), ToBt(j.posA - a->com));
    // Without a connected body, posB and rotB are already in world space, which matches Bullet's
    // fixed body at the identity transform.
    btTransform otherFrame = b ? btTransform(ToBt(j.rotB), ToBt(j.posB - b->com)) : btTransform(ToBt(j.rotB), ToBt(j.posB));
    btRigidBody& other = b ? *b->core : btTypedConstraint::getFixedBody();
    if (dynamic_cast<FixedJoint*>(&joint)) {
        j.constraint = std::make_unique<btFixedConstraint>(*a->core, other, ownFrame, otherFrame);
    } else {
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->core, other, ownFrame, otherFrame, RO_XYZ);
        Configure(*c, joint);
        j.constraint = std::move(c);
    }
    const float dt = Time::kFixedDeltaTime;
    // Bullet has one threshold per constraint, so the smaller limit counts for both. It is an
    // impulse: a force of 500 over a 0.02 s step gives 10. Infinite limits keep Bullet's default,
    // which does not break.
    float threshold = std::min(joint.BreakForce(), joint.BreakTorque());
    if (std::isfinite(threshold)) j.constraint->setBreakingImpulseThreshold(std::max(0.0f, threshold) * dt);
    // False leaves Bullet's own collision exclusion unused; the noCollide lists handle it.
    world->addConstraint(j.constraint.get(), false);
}

void WorldImpl::Springs(float dt) {
    for (auto& up : joints) {
        JointState& j = *up;
        auto* sj = dynamic_cast<SpringJoint*>(j.joint);
        if (!sj || !j.holding || !j.a) continue;
        BodyState& a = *j.a;
        BodyState* b = j.b;
        const btTransform& ta = a.core->getWorldTransform();
        btVector3 pa = ta * ToBt(j.posA - a.com);
        btVector3 pb = b ? b->core->getWorldTransform() * ToBt(j.posB - b->com) : ToBt(j.posB);
        btVector3 d = pb - pa;
        float dist = d.length();
        float lo = std::min(sj->MinDistance(), sj->MaxDistance()), hi = std::max(sj->MinDistance(), sj->MaxDistance());
        // Signed distance outside the range: with 1 to 2, a distance of 2.5 gives 0.5 (pull) and
        // 0.4 gives -0.6 (push). Inside the range neither spring nor damper acts.
        float stretch = dist > hi ? dist - hi : (dist < lo ? dist - lo : 0.0f);
        if (stretch == 0) continue;
        // Coincident anchors have no direction, so up is used to avoid dividing by zero.
        btVector3 dir = dist > 1e-6f ? d / dist : btVector3(0, 1, 0);
        auto pointVelocity = [](const BodyState* s, const btVector3& p) {
            return s ? s->core->getVelocityInLocalPoint(p - s->core->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        };
        // Positive while the anchors move apart.
        float rate = dir.dot(pointVelocity(b, pb) - pointVelocity(&a, pa));
        // How much speed along dir a unit impulse at p gives the body, including the spin it
        // causes. Kinematic bodies and the world count as infinitely heavy; if both ends do, w is
        // 0 and the joint is skipped.
        auto inverseMass = [&](const BodyState* s, const btVector3& p, float scale) -> float {
            if (!s || s->kinematic) return 0;
            btVector3 r = p - s->core->getCenterOfMassPosition();
            btVector3 rn = r.cross(dir);
            return (s->core->getInvMass() + rn.dot(s->core->getInvInertiaTensorWorld() * rn)) / scale;
        };
        float w = inverseMass(&a, pa, j.joint->MassScale()) + inverseMass(b, pb, j.joint->ConnectedMassScale());
        if (w <= 0) continue;
        float k = sj->Spring(), c = sj->Damper();
        // Backward Euler for the spring and damper: stable however stiff.
        float impulse = dt * (k * stretch + (k * dt + c) * rate) / (1 + dt * (k * dt + c) * w);
        if (!a.kinematic) {
            // The scale divides here as it does in w, so the solved impulse matches the speed
            // change it causes.
            a.core->applyImpulse(dir * (impulse / j.joint->MassScale()), pa - a.core->getCenterOfMassPosition());
            a.core->activate(true);
        }
        if (b && !b->kinematic) {
            b->core->applyImpulse(-dir * (impulse / j.joint->ConnectedMassScale()),
                                  pb - b->core->getCenterOfMassPosition());
            b->core->activate(true);
        }
    }
}

// Degrees this body has turned relative to the other, or 0 without a 6-dof constraint. The
// transforms are recalculated first, since the cached angle dates from the last calculation and
// not the current poses.
float WorldImpl::HingeAngle(const JointState& j) const {
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    if (!c) return 0;
    c->calculateTransforms();
    return c->getAngle(0) / kDeg;
}

float WorldImpl::HingeSpeed(const JointState& j) const {
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    if (!c) return 0;
    c->calculateTransforms();
    btVector3 axis = c->getAxis(0);
    // Body A is the joint's own body, so the sign agrees with HingeAngle.
    btVector3 rel = c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity();
    return rel.dot(axis) / kDeg;
}

}  // namespace engine::detail
