/*
 * Each frame a line from the parent to the farthest camera point picks the wanted distance, and
 * the pivot eases towards it along the direction stored by Awake.
 */
#include "world/player/CameraCollision_1.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

void CameraCollision_1::Awake() {
    const Vector3 offset = GetTransform().LocalPosition();
    const float length = offset.Magnitude();
    dollyDir = length > 1e-5f ? offset / length : Vector3::zero;
    distance = length;
}

void CameraCollision_1::Update() {
    engine::Transform& t = GetTransform();
    const engine::Transform* parent = t.Parent();
    if (!parent) return;
    const Vector3 wanted = parent->TransformPoint(dollyDir * maxDistance);
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(parent->Position(), wanted, hit)) {
        // With the defaults an obstacle at 2.5 gives 2.5, and one at 0.4 gives the minimum of 1.
        distance = engine::Mathf::Clamp(hit.distance * dis_ray, minDistance, maxDistance);
    } else {
        distance = maxDistance;
    }
    // At smooth 10 a frame of 0.02 s covers a fifth of the gap; the clamp keeps frames over 0.1 s
    // from overshooting.
    const float k = engine::Mathf::Clamp01(engine::Time::DeltaTime() * smooth);
    t.SetLocalPosition(Vector3::Lerp(t.LocalPosition(), dollyDir * distance, k));
}
