/*
 * Sets the wheel's default grip curves and turns its stored run-time state into a ground contact
 * and a mesh pose.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/SceneObject.h"

namespace engine {

WheelCollider::WheelCollider() {
    forwardFriction = {1.0f, 1.0f, 2.0f, 0.5f, 1.0f};
    sidewaysFriction = {0.5f, 1.0f, 1.5f, 0.75f, 1.0f};
}

bool WheelCollider::GetGroundHit(WheelHit& out) const {
    if (!grounded) return false;
    out = hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = GetTransform();
    // lastExtension starts at -1, so until it is zero or more the wheel hangs at full travel.
    float ext = lastExtension >= 0 ? extension : suspensionDistance;
    position = t.TransformPoint(center) - t.Up() * ext;
    rotation = t.Rotation() * Quaternion::Euler(0, steerAngle, 0) * Quaternion::Euler(spin, 0, 0);
}

detail::ShapeDesc WheelCollider::Describe() const { return {}; }

}  // namespace engine
