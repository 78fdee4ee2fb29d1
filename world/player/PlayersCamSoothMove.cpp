/*
 * Copies the pivot's position outright and blends only the rotation; a missing pivot or camera
 * leaves everything as it was.
 */
#include "world/player/PlayersCamSoothMove.h"

#include "engine/math/Quaternion.h"

void PlayersCamSoothMove::LateUpdate() {
    engine::SceneObject* pivot = obj_to_copy.Get();
    engine::SceneObject* cam = cam_transform.Get();
    if (!pivot || !cam) return;
    if (!pivot->ActiveInHierarchy()) {
        cam->SetActive(false);
        return;
    }
    cam->SetActive(true);
    cam->transform.SetPosition(pivot->transform.Position());
    // At a factor of 0.5, a 40 degree gap becomes 20, then 10 on the next frame.
    cam->transform.SetRotation(
        engine::Quaternion::Slerp(cam->transform.Rotation(), pivot->transform.Rotation(), rot_speed));
}
