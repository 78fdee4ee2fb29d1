#include "voxel/shardel/ObjectDestruction.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "voxel/shardel/MeshHolder.h"

namespace Shardel {

void ObjectDestruction::Start() { StartCoroutine(DestrBullet()); }

engine::Routine ObjectDestruction::DestrBullet() {
    co_await engine::WaitForSeconds(time_until_destroy);
    engine::SceneObject& self = Owner();
    if (engine::Transform* child = self.transform.GetChild(0)) {
        if (auto* holder = child->Owner().GetComponent<MeshHolder>()) {
            holder->mesh.reset();
            engine::Log::Info("VoxFragMeshDestroyed");
            engine::DestroyImmediate(&child->Owner());
        }
    }
    engine::DestroyImmediate(&self);
}

}  // namespace Shardel
