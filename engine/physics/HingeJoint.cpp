/*
 * Holds the hinge's limits, motor and spring, and passes changes on without refixing the frame, so
 * the angle keeps its zero point. Angle and speed are read from the world on demand.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/detail/WorldImpl.h"

namespace engine {

void HingeJoint::SetUseLimits(bool value) {
    useLimits = value;
    Changed();
}
void HingeJoint::SetLimits(const JointLimits& value) {
    limits = value;
    Changed();
}
void HingeJoint::SetUseMotor(bool value) {
    useMotor = value;
    Changed();
}
void HingeJoint::SetMotor(const JointMotor& value) {
    motor = value;
    Changed();
}
void HingeJoint::SetUseSpring(bool value) {
    useSpring = value;
    Changed();
}
void HingeJoint::SetSpring(const JointSpring& value) {
    spring = value;
    Changed();
}

float HingeJoint::Angle() const {
    const detail::JointState* s = State();
    // An unregistered joint reads 0, the same as a hinge at its starting angle.
    return s ? s->world->HingeAngle(*s) : 0.0f;
}

float HingeJoint::Velocity() const {
    const detail::JointState* s = State();
    return s ? s->world->HingeSpeed(*s) : 0.0f;
}

}  // namespace engine
