/*
 * Turns a physics collision into a removal request. OnCollisionEnter copies what matters into a
 * plain Contact, and HandleContact finds the voxel object, applies the tag rules and the speed
 * threshold, and works out the range.
 */
#include "voxel/quarrix/VoxCollider.h"

#include "engine/core/SceneObject.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/quarrix/VoxPhysics.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace Quarrix {

void VoxCollider::OnCollisionEnter(const engine::Collision& collision) {
    Contact c;
    c.other = collision.gameObject;
    c.otherBodyKinematic = collision.rigidbody && collision.rigidbody->IsKinematic();
    c.relativeVelocity = collision.relativeVelocity;
    c.hasContact = collision.ContactCount() > 0;
    if (c.hasContact) {
        c.point = collision.GetContact(0).point;
        c.normal = collision.GetContact(0).normal;
    }
    HandleContact(c);
}

// Tag pairs replace the measured speed with a fixed one, which then counts for both the threshold
// and the range: a car_block touching a block at 0.2 is treated as 15. Pairs without a rule keep
// their speed.
float VoxCollider::EffectiveSpeed(std::string_view own, std::string_view other, bool otherKinematic, float speed) {
    if (own == "car_block") {
        if (other == "small building") return 15;
        if (other == "block") return 15;
        if (otherKinematic && other == "grabbable") return 5;
    } else if (other == "car_block") {
        if (own == "small building") return 15;
        if (own == "block") return 15;
    }
    return speed;
}

bool VoxCollider::HandleContact(const Contact& contact) {
    if (!contact.other) return false;
    DynamicVoxelObj* target = contact.other->GetComponentInParent<DynamicVoxelObj>();
    if (!target) target = contact.other->GetComponentInChildren<DynamicVoxelObj>();
    if (!target) return false;
    const float speed =
        EffectiveSpeed(Owner().tag, contact.other->tag, contact.otherBodyKinematic, contact.relativeVelocity.Magnitude());
    if (speed < minCollisionRelative) return false;
    // At speed 20 and radius 10 the scaled range is 20 * 0.1 * 10 = 20; a speed of 10 gives the
    // plain radius.
    float range = useRelativeVelocity ? speed * 0.1f * destructionRadius : destructionRadius;
    if (useObjScale) {
        const float size = target->GetSingleVoxelSize();
        // Converts world units to cells: a range of 20 with voxels of 0.5 becomes 40.
        if (size != 0) range /= size;
    }
    if (!contact.hasContact) return false;
    return target->AddDestruction(
        DestructionData(destructionType, contact.point, contact.point - contact.normal * range, range));
}

}  // namespace Quarrix
