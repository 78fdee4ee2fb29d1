#pragma once
// Lets the body turn about one axis (Joint::Axis, at the anchor) relative to the connected body, with optional
// angle limits, a motor and a spring.
// Threading: main thread only.

#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"
#include "engine/physics/JointSpring.h"

namespace engine {

class HingeJoint : public Behaviour<HingeJoint, Joint> {
public:
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool value);
    JointLimits Limits() const { return limits; }
    void SetLimits(const JointLimits& value);
    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool value);
    JointMotor Motor() const { return motor; }
    void SetMotor(const JointMotor& value);
    bool UseSpring() const { return useSpring; }
    void SetUseSpring(bool value);
    /// Spring toward `targetPosition` degrees.
    JointSpring Spring() const { return spring; }
    void SetSpring(const JointSpring& value);

    /// Degrees from where the joint took hold, positive turning clockwise seen from the axis tip.
    float Angle() const;
    /// Degrees per second.
    float Velocity() const;

private:
    bool useLimits = false;
    bool useMotor = false;
    bool useSpring = false;
    JointLimits limits;
    JointMotor motor;
    JointSpring spring;
};

}  // namespace engine
