#include "voxel/shardel/VoxelPhysics.h"

namespace Shardel::VoxelPhysics {

void AddMeshCollider(engine::SceneObject&, bool) {}
void SetMeshColliderMesh(engine::SceneObject&, std::shared_ptr<engine::Mesh>) {}
void SetMeshColliderConvex(engine::SceneObject&, bool) {}
void SetMeshColliderEnabled(engine::SceneObject&, bool) {}
bool HasMeshCollider(const engine::SceneObject&) { return false; }
void AddBoxCollider(engine::SceneObject&) {}
void AddBody(engine::SceneObject&, const BodySettings&) {}
void RemoveBodyNow(engine::SceneObject&) {}
bool HasBody(const engine::SceneObject&) { return false; }
void SetKinematic(engine::SceneObject&, bool) {}
void SetUseGravity(engine::SceneObject&, bool) {}
void ApplyBodySettings(engine::SceneObject&, const BodySettings&) {}
void AddImpulse(engine::SceneObject&, engine::Vector3) {}
void SetBodyLayers(engine::SceneObject&, uint32_t, uint32_t) {}

}  // namespace Shardel::VoxelPhysics
