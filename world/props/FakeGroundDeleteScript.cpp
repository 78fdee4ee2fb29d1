/*
 * A single timed call removes the ground; if it is already gone by then, nothing happens.
 */
#include "world/props/FakeGroundDeleteScript.h"

#include "engine/core/Objects.h"

void FakeGroundDeleteScript::Awake() {
    Invoke("DeleteFakeGround", _time_until_delete, [this] { DeleteFakeGround(); });
}

void FakeGroundDeleteScript::DeleteFakeGround() {
    if (engine::SceneObject* ground = fake_ground.Get()) engine::Destroy(ground);
}
