/*
 * Casts a ray along the aim each frame and writes its length, limited to a range, into the gun's
 * speed.
 */
#include "weapons/ShootingHandDistanceSetter.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "weapons/ShootBehaviour.h"

void ShootingHandDistanceSetter::Update() {
    engine::Transform* origin = shoot_point.Get();
    ShootBehaviour* gun = shoot_beh_script.Get();
    if (!origin || !gun) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin->Position(), origin->Forward(), hit, kRayLength)) return;
    // The cast drops the fraction before the clamp: 120.8 becomes 120, 12.4 ends at 60 and 700 at
    // 250.
    const int distance = static_cast<int>(engine::Vector3::Distance(origin->Position(), hit.point));
    gun->speed = std::clamp(distance, kMinSpeed, kMaxSpeed);
}
