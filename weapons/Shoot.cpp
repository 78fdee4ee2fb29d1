/*
 * Launches a copy of the projectile on each button press. Without a main camera the muzzle's
 * forward axis gives the direction.
 */
#include "weapons/Shoot.h"

#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

void Shoot::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const engine::SceneObject* original = projectile.Get();
    const engine::SceneObject* exit = bulletExit.Get();
    const engine::Camera* cam = engine::Camera::Main();
    // Template and muzzle are both required; the press is dropped if either is missing.
    if (!original || !exit) return;
    engine::SceneObject* copy = engine::Instantiate(*original, exit->transform.Position(), engine::Quaternion::identity);
    const engine::Vector3 along = cam ? cam->GetTransform().Forward() : exit->transform.Forward();
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->SetVelocity(along * static_cast<float>(speed));
}
