#pragma once
// Every physics call of the voxel objects goes through here: mesh and box colliders, rigid bodies and their
// settings, impulses and layer masks, all on the object given.
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/jobs/JobHandle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

namespace Shardel {

using engine::CollisionDetectionMode;
using engine::RigidbodyConstraints;
using engine::RigidbodyInterpolation;

namespace VoxelPhysics {

/// The settings a voxel object gives the bodies it makes.
struct BodySettings {
    float mass = 1;                                                   ///< kilograms
    float drag = 0;                                                   ///< 1/s
    float angularDrag = 0.05f;                                        ///< 1/s
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::Interpolate;
    bool setConstraints = false;                                      ///< apply `constraints`
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool setCollisionMode = false;                                    ///< apply `collisionMode`
    CollisionDetectionMode collisionMode = CollisionDetectionMode::Discrete;
};

/// Adds a mesh collider (no mesh yet).
void AddMeshCollider(engine::SceneObject& object, bool convex);
/// The mesh of the object's mesh collider, when it has one (none clears it).
void SetMeshColliderMesh(engine::SceneObject& object, std::shared_ptr<engine::Mesh> mesh);
void SetMeshColliderConvex(engine::SceneObject& object, bool convex);
void SetMeshColliderEnabled(engine::SceneObject& object, bool enabled);
/// Lets the mesh colliders on `a` and `b` (the first on or below each) touch or not.
void IgnoreMeshColliders(const engine::SceneObject& a, const engine::SceneObject& b, bool ignore);
/// True when the object carries a mesh collider.
bool HasMeshCollider(const engine::SceneObject& object);
/// Adds a box collider fitted to a unit cube.
void AddBoxCollider(engine::SceneObject& object);

/// Adds a rigid body with `settings`.
void AddBody(engine::SceneObject& object, const BodySettings& settings);
/// Removes the object's rigid body at once.
void RemoveBodyNow(engine::SceneObject& object);
bool HasBody(const engine::SceneObject& object);
void SetKinematic(engine::SceneObject& object, bool kinematic);
void SetUseGravity(engine::SceneObject& object, bool useGravity);
/// Sets mass, drag, angular drag, interpolation (and constraints and collision mode when flagged).
void ApplyBodySettings(engine::SceneObject& object, const BodySettings& settings);
/// An impulse on the object's rigid body, when it has one.
void AddImpulse(engine::SceneObject& object, engine::Vector3 impulse);
/// The rigid body's included and excluded layers.
void SetBodyLayers(engine::SceneObject& object, uint32_t include, uint32_t exclude);

}  // namespace VoxelPhysics
}  // namespace Shardel
