/*
 * Keeps the seat pivot nearly level: a ground turned 90 degrees about y yields about 0.71 degrees.
 */
#include "world/vehicles/SaveRotationForCam.h"

void SaveRotationForCam::Level() {
    engine::SceneObject* source = ground.Get();
    engine::SceneObject* pivot = ob_for_spin.Get();
    if (!source || !pivot) return;
    const engine::Quaternion q = source->transform.Rotation();
    pivot->transform.SetEulerAngles({q.x, q.y, q.z});
}
