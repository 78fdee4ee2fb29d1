#pragma once
// A wheel of a vehicle: a ray-cast suspension and a tyre acting on the nearest Rigidbody above it.
//
// Each physics step the wheel looks for ground along its object's down axis from its mount point (the object's
// position plus `center`), over suspensionDistance + radius. The suspension pushes with spring and damper, and
// carries its share of the body's weight, so that at rest on flat ground the wheel sits at targetPosition of its
// travel. The tyre then grips: motor torque drives, brake torque holds, and the sideways and forward grip are each
// limited by their friction curve times the wheel's load (curves in m/s of sliding). Grip is solved as impulses
// against the body's velocity, gravity of the step included, so a braked vehicle holds on a slope and a wheel
// without grip slides. The wheel has no collision shape: queries and contacts do not see it.
// Threading: main thread only.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class WheelCollider : public Behaviour<WheelCollider, Collider> {
public:
    WheelCollider();

    /// Local mount point, metres.
    Vector3 center;
    /// Metres.
    float radius = 0.5f;
    /// Kilograms (used for the spin of a wheel in the air).
    float mass = 20.0f;
    /// Metres of suspension travel.
    float suspensionDistance = 0.3f;
    /// Spring (N/m), damper (N·s/m) and rest point (0..1 of the travel, 1 = fully extended).
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    /// N·m; positive drives forward.
    float motorTorque = 0.0f;
    /// N·m; not negative.
    float brakeTorque = 0.0f;
    /// Degrees about the wheel's up axis; positive turns right.
    float steerAngle = 0.0f;

    /// True when the wheel touched ground in the last step.
    bool IsGrounded() const { return grounded; }
    /// The ground contact of the last step; false when in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// Pose for the wheel's mesh: the wheel centre on its suspension, turned by steering and rolling.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    /// Revolutions per minute.
    float Rpm() const { return rpm; }

    detail::ShapeDesc Describe() const override;

private:
    friend class detail::WorldImpl;

    // Run-time state (plain values: a copy starts from the original's, and the next step refreshes it).
    bool grounded = false;
    WheelHit hit;
    float extension = 0.0f;   // metres from the mount to the wheel centre
    float spin = 0.0f;        // degrees of roll
    float rpm = 0.0f;
    float lastExtension = -1.0f;
};

}  // namespace engine
