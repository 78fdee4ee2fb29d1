#pragma once
// A rigid body: puts its object (and the colliders on it and below it) under physics control.
//
// Dynamic bodies are moved by the simulation and write their world pose back to the transform after each physics
// step; setting the transform from outside teleports the body (its velocity is kept). Kinematic bodies follow
// their transform: a move between two steps gives them the velocity of that move, so dynamic bodies they push
// respond, and MovePosition/MoveRotation move them at the next step. Every setter takes effect at once (or at the
// next step for forces); non-finite arguments are ignored and logged once per body. Velocities, forces and sleep
// act on the body as it is after the changes made before them (mass, kinematic, constraints, colliders), also
// when those are made in the same frame or the body was added in it.
//
// Units: metres, seconds, kilograms; velocities in m/s and rad/s; forces as ForceMode says. The centre of mass is
// in the body's local axes, metres (not scaled). Freeze constraints are world axes.
// Threading: main thread only.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

namespace engine {

namespace detail {
struct BodyState;
class WorldImpl;
}

class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Kilograms; values that are not positive and finite are ignored.
    float Mass() const { return mass; }
    void SetMass(float kilograms);
    /// Linear drag, 1/s: each step the velocity is divided by (1 + drag * dt).
    float Drag() const { return drag; }
    void SetDrag(float value);
    /// Angular drag, 1/s, applied like Drag to the angular velocity.
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);
    RigidbodyInterpolation Interpolation() const { return interpolation; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation = value; }
    CollisionDetectionMode GetCollisionDetectionMode() const { return detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    /// Layers this body's colliders touch even when the layer matrix says no.
    uint32_t IncludeLayers() const { return includeLayers; }
    void SetIncludeLayers(uint32_t mask);
    /// Layers this body's colliders never touch (wins over IncludeLayers and the matrix).
    uint32_t ExcludeLayers() const { return excludeLayers; }
    void SetExcludeLayers(uint32_t mask);

    /// m/s, world space.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    /// rad/s, world space.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    /// Velocity of the body at a world point, m/s.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// Local axes, metres. Automatic by default: the volume-weighted centre of the body's solid colliders.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    /// Back to the automatic centre of mass.
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    /// Diagonal of the inertia tensor in the body's axes, kg·m².
    Vector3 InertiaTensor() const;

    /// The body's world pose (its object's, as of the last physics step or teleport).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Kinematic bodies: move there at the next physics step, with the matching velocity. Dynamic bodies: teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// A force in the body's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A torque in the body's own axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point (also turns the body).
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// A push away from `position`: `force` (in `mode` units) falling off linearly to 0 at `radius` (no falloff
    /// when radius is 0), along the line from the explosion (lowered by `upwardsModifier` metres) to the centre
    /// of mass. Bodies beyond the radius are not affected.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldImpl;
    friend struct detail::BodyState;

    bool Finite(const Vector3& v, int what) const;
    bool Finite(float v, int what) const;
    detail::BodyState* Live() const;
    /// The registered state with pending rebuilds applied: for calls that act on or read the simulated body.
    detail::BodyState* Settled() const;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    bool autoCenterOfMass = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    uint32_t includeLayers = 0;
    uint32_t excludeLayers = 0;
    Vector3 centerOfMass;            // local axes, metres; used when !autoCenterOfMass
    RuntimeOnly<Vector3> pendingVelocity;         // set while not in a world; applied when it joins one
    RuntimeOnly<Vector3> pendingAngularVelocity;
    RuntimeOnly<detail::BodyState*> state;
    mutable RuntimeOnly<uint32_t> warned;  // non-finite warnings already logged, one bit per kind
};

}  // namespace engine
