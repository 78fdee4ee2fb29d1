#pragma once
// Base of the joints. A joint sits on an object with a Rigidbody and ties that body to its connected body, or to
// its place in the world when there is none. It takes hold while it is enabled and both bodies are in the world,
// and lets go at once when disabled or destroyed (and when either body leaves the world).
//
// The anchor is a point in this object's local space; the connected anchor is in the connected body's local space
// (world space without one) and by default is placed where the anchor is when the joint first takes hold. The
// joint's frame (its axes) is fixed at that moment too, relative to both bodies: angles and targets are measured
// from there. Changing the connected body, anchors or axes fixes the frame anew at the current pose; other
// settings keep it.
// A break force or torque above which the joint lets go (the component is then destroyed) is infinite by default.
// Threading: main thread only.

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {
struct JointState;
class WorldImpl;
}

class Joint : public Component {
public:
    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Local point on this object, metres (scaled like Transform::TransformPoint).
    Vector3 Anchor() const { return anchor; }
    void SetAnchor(const Vector3& value);
    /// Local axis of the joint on this object (hinge axis; primary axis of a configurable joint).
    Vector3 Axis() const { return axis; }
    void SetAxis(const Vector3& value);
    /// In the connected body's local space (world space without one).
    Vector3 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(const Vector3& value);
    bool AutoConfigureConnectedAnchor() const { return autoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool value);
    /// Newtons; infinite by default.
    float BreakForce() const { return breakForce; }
    void SetBreakForce(float value);
    /// N·m; infinite by default.
    float BreakTorque() const { return breakTorque; }
    void SetBreakTorque(float value);
    /// Whether the two bodies' colliders still touch each other (false by default).
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool value);
    /// Scales this body's mass as the joint sees it (spring joints; 1 by default).
    float MassScale() const { return massScale; }
    void SetMassScale(float value);
    /// Scales the connected body's mass as the joint sees it (spring joints; 1 by default).
    float ConnectedMassScale() const { return connectedMassScale; }
    void SetConnectedMassScale(float value);

    /// True while the joint holds its bodies.
    bool IsHolding() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The world-side state while registered.
    const detail::JointState* State() const { return state.Get(); }
    /// A setting changed: the world rebuilds the joint before the next step (`reframe`: fix the frame anew).
    void Changed(bool reframe = false);

private:
    friend class detail::WorldImpl;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    Vector3 connectedAnchor;
    bool autoConfigure = true;
    bool enableCollision = false;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    float massScale = 1.0f;
    float connectedMassScale = 1.0f;
    RuntimeOnly<detail::JointState*> state;
};

}  // namespace engine
