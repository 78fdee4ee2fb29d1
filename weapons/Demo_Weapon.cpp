/*
 * Runs the hammer on two game-time clocks, one for swings and one for throws, both advanced by
 * `fireCycle`. Update swings only when both clocks have passed, while Throw_Weapon looks at the
 * throw clock alone, so a throw may directly follow a swing but not the reverse.
 */
#include "weapons/Demo_Weapon.h"

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "weapons/HammerController.h"

namespace {
// Within the clocks' tolerance, like the guns' cycle.
bool After(float when) { return engine::Time::Reached(when); }
float Now() { return static_cast<float>(engine::Time::GameTime()); }
}  // namespace

// Both clocks start one cycle ahead: started at time 10 with a cycle of 0.5, the hammer first
// swings or throws at 10.5.
void Demo_Weapon::Start() {
    ani = GetComponent<engine::Animator>();
    nextTimeToFire = nextTimeToThrow = Now() + fireCycle;
}

void Demo_Weapon::Update() {
    if (!isHitting || !isHitable || !After(nextTimeToFire) || !After(nextTimeToThrow)) return;
    nextTimeToFire = Now() + fireCycle;
    Hit();
}

void Demo_Weapon::Hit() {
    if (engine::Animator* a = ani.Get()) a->SetTrigger("Hit");
    if (auto* head = GetComponent<HammerController>()) head->Shoot();
}

void Demo_Weapon::Throw_Weapon() {
    if (!isThrowable || !After(nextTimeToThrow)) return;
    nextTimeToThrow = Now() + fireCycle;
    if (engine::SceneObject* original = throwingTemplate.Get()) {
        engine::SceneObject* thrown =
            engine::Instantiate(*original, GetTransform().Position(), GetTransform().Rotation());
        if (auto* body = thrown->GetComponent<engine::Rigidbody>()) {
            const engine::Camera* cam = mainCamera.Get();
            const engine::Vector3 along = cam ? cam->GetTransform().Forward() : GetTransform().Forward();
            // VelocityChange ignores the body's mass, so the force is a speed.
            body->AddForce(along * throwingForce, engine::ForceMode::VelocityChange);
            body->AddTorque(engine::Random::InsideUnitSphere() * throwingTorque, engine::ForceMode::VelocityChange);
        }
    }
    // Hiding and the throw clock last equally long, so the hammer is visible again about when it
    // can next be used. This also happens when there is no template to throw.
    for (auto* r : GetComponentsInChildren<engine::MeshRenderer>()) r->SetEnabled(false);
    Invoke("Activate", fireCycle, [this] { Activate(); });
}

void Demo_Weapon::Activate() {
    for (auto* r : GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(true);
}
