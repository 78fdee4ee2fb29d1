#pragma once
// Turns collisions of its scene object into removal requests on the voxel object it hits: the range is
// `destructionRadius` cells (scaled by the speed, or read as world units, when asked), along the contact normal.
// Threading: main thread (collision messages).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "voxel/jobs/quarrix/DestructionData.h"

namespace Quarrix {

class DynamicVoxelObj;

class VoxCollider : public engine::Behaviour<VoxCollider> {
public:
    float minCollisionRelative = 1;  ///< smallest effective speed that removes anything, m/s
    float destructionRadius = 10;    ///< the request's range in cells, or its base
    bool useRelativeVelocity = false;  ///< scale the range by the speed
    bool useObjScale = false;          ///< read the range as world units: divide by the hit object's voxel size
    DestructionData::DestructionType destructionType = DestructionData::DestructionType::Sphere;

    /// What a collision tells this component.
    struct Contact {
        engine::SceneObject* other = nullptr;  ///< the other collider's object
        bool otherBodyKinematic = false;       ///< the other object has a kinematic rigid body
        engine::Vector3 relativeVelocity;
        bool hasContact = false;               ///< at least one contact point
        engine::Vector3 point;                 ///< first contact, world
        engine::Vector3 normal;                ///< first contact's normal
    };

    void OnCollisionEnter(const engine::Collision& collision) override;
    /// The collision rules; true when a removal was requested and accepted.
    bool HandleContact(const Contact& contact);
    /// The speed after the tag rules for collisions between vehicle blocks and buildings or blocks.
    static float EffectiveSpeed(std::string_view own, std::string_view other, bool otherKinematic, float speed);
};

}  // namespace Quarrix
