#pragma once
// A character controller: an upright capsule moved by displacements, with collision and sliding, climbing steps
// up to stepOffset and walking slopes up to slopeLimit. It is a collider: queries and triggers see it, and dynamic
// bodies bump into it (it does not push them: use the hit event for that). It is not moved by the simulation.
//
// Move(motion) sweeps the capsule: first up by the step offset (when it stood on the ground and moves sideways),
// then along the horizontal motion, sliding along what it hits (slopes steeper than the limit act as walls),
// then down by the step taken and the downward motion, landing on walkable ground. The capsule keeps skinWidth
// from surfaces. IsGrounded() tells whether the last move ended on ground. Each surface hit during a move raises
// `hit` before the move goes on. A disabled controller does not move and nothing collides with it.
// The capsule axis is the world Y axis whatever the object's rotation; its radius scales with the larger of the
// X and Z world scale, its height with Y.
// Threading: main thread only.

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/ControllerColliderHit.h"

namespace engine {

class CharacterController : public Behaviour<CharacterController, Collider> {
public:
    /// Local centre of the capsule, metres.
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    /// Metres.
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Total height including the caps, metres.
    float Height() const { return height; }
    void SetHeight(float value);
    /// Highest step climbed, metres.
    float stepOffset = 0.3f;
    /// Steepest walkable slope, degrees.
    float slopeLimit = 45.0f;
    /// Gap kept from surfaces, metres.
    float skinWidth = 0.02f;
    /// Moves shorter than this are skipped, metres.
    float minMoveDistance = 0.0f;

    /// Moves by `motion` metres (world space); returns the sides that touched something.
    CollisionFlags Move(const Vector3& motion);
    /// Moves at `speed` m/s horizontally for one frame, with gravity; returns IsGrounded().
    bool SimpleMove(const Vector3& speed);

    bool IsGrounded() const { return HasFlag(flags, CollisionFlags::Below); }
    CollisionFlags GetCollisionFlags() const { return flags; }
    /// Displacement of the last move divided by the frame delta, m/s.
    Vector3 Velocity() const { return velocity; }

    /// Raised for each surface hit during a move.
    Event<const ControllerColliderHit&> hit;

    detail::ShapeDesc Describe() const override;

private:
    friend class detail::WorldImpl;
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    CollisionFlags flags = CollisionFlags::None;
    Vector3 velocity;
    float fallSpeed = 0.0f;  // SimpleMove's accumulated fall, m/s
};

}  // namespace engine
