/*
 * Turns a physics contact into OnVoxelCollision calls, passing the first contact's point and
 * normal and, outside the tag rules, the relative speed as force. The voxel object to hit is
 * searched upward from the other object first, then downward. With onlyDetectRb set, collisions
 * without a rigidbody are dropped and the tag rules are not applied.
 */
#include "voxel/shardel/VoxelCollider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "voxel/shardel/VoxelObject.h"

namespace Shardel {

namespace {

/// Force of a vehicle block hitting a building or a block, on both.
constexpr float kBlockImpactForce = 15;
/// Force of a held object hitting a vehicle block, on the block.
constexpr float kGrabbedImpactForce = 5;

VoxelObject* Above(const engine::SceneObject& object) { return object.GetComponentInParent<VoxelObject>(); }
VoxelObject* Below(const engine::SceneObject& object) { return object.GetComponentInChildren<VoxelObject>(); }

}  // namespace

void VoxelCollider::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.gameObject;
    // Falls back to the collider's owner when the collision names no object.
    if (!other && collision.collider) other = &collision.collider->Owner();
    // Every removal takes the first contact's point and normal: a report without one has nothing to forward.
    if (!other || collision.ContactCount() == 0) return;
    const engine::ContactPoint& contact = collision.GetContact(0);
    const float speed = collision.relativeVelocity.Magnitude();
    const engine::Rigidbody* body = collision.rigidbody;
    engine::SceneObject& self = Owner();

    if (onlyDetectRb) {
        if (!body) return;
        VoxelObject* target = Above(*other);
        if (!target) target = Below(*other);
        if (target) target->OnVoxelCollision(speed, contact.point, contact.normal, collisionScale);
        return;
    }

    if (VoxelObject* target = Above(*other)) {
        // The text is built before the hit is forwarded and logged after it, so it shows the path
        // and names as they were at contact.
        const std::string line =
            target->path + " " + self.name + " " + engine::ToString(collision) + " " + engine::FloatToString(collisionScale);
        if (self.CompareTag("car_block") && (other->CompareTag("small building") || other->CompareTag("block"))) {
            // The fixed force replaces the measured speed: an impact at 3 or at 40 passes 15 to
            // both sides, the second call going to the voxel object this block belongs to.
            target->OnVoxelCollision(kBlockImpactForce, contact.point, contact.normal, collisionScale);
            if (VoxelObject* own = Above(self))
                own->OnVoxelCollision(kBlockImpactForce, contact.point, contact.normal, collisionScale);
        } else {
            target->OnVoxelCollision(speed, contact.point, contact.normal, collisionScale);
        }
        engine::Log::Info(line);
        return;
    }
    // Reached only when the upward search found nothing; the tag rules above do not apply to a
    // target found below.
    if (VoxelObject* target = Below(*other)) {
        target->OnVoxelCollision(speed, contact.point, contact.normal, collisionScale);
        return;
    }
    // Here the other object has no voxel object in either direction, so this block's own one takes
    // the hit, with force 5 whatever the speed.
    if (self.CompareTag("car_block") && body && body->IsKinematic() && other->CompareTag("grabbable"))
        if (VoxelObject* own = Above(self))
            own->OnVoxelCollision(kGrabbedImpactForce, contact.point, contact.normal, collisionScale);
}

}  // namespace Shardel
