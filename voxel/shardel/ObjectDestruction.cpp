/*
 * Start fixes a removal time in game time and launches a routine that waits out the remainder,
 * then destroys the object. OnEnable launches the routine again against the same removal time.
 */
#include "voxel/shardel/ObjectDestruction.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"

namespace Shardel {

void ObjectDestruction::Start() {
    *deadline = engine::Time::GameTime() + time_until_destroy;
    StartCoroutine(DestrBullet());
}

// Enabling before Start has run must not launch the routine, because the deadline is not set yet.
void ObjectDestruction::OnEnable() {
    // Hiding the object ended the countdown routine; it goes on from where it was.
    if (HasStarted()) StartCoroutine(DestrBullet());
}

engine::Routine ObjectDestruction::DestrBullet() {
    // Measured from the deadline, not from a full delay: with a deadline at 2 s, showing the
    // object again at 1.5 s waits 0.5 s, and at 3 s the negative rest becomes 0.
    const double left = *deadline - engine::Time::GameTime();
    co_await engine::WaitForSeconds(left > 0 ? static_cast<float>(left) : 0.0f);
    engine::SceneObject& self = Owner();
    if (engine::Transform* child = self.transform.GetChild(0)) {
        if (auto* holder = child->Owner().GetComponent<engine::MeshFilter>()) {
            holder->mesh.reset();
            engine::Log::Info("VoxFragMeshDestroyed");
            engine::DestroyImmediate(&child->Owner());
        }
    }
    engine::DestroyImmediate(&self);
}

}  // namespace Shardel
