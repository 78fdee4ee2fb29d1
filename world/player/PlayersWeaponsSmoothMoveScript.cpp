/*
 * Picks the placement anew each frame, so a view change needs no call here; the position snaps
 * while the rotation closes 90% of the gap at the default factor.
 */
#include "world/player/PlayersWeaponsSmoothMoveScript.h"

#include "engine/math/Quaternion.h"

void PlayersWeaponsSmoothMoveScript::LateUpdate() {
    engine::SceneObject* set = weapons.Get();
    const engine::SceneObject* rig = steve_rig.Get();
    // A missing rig counts as first person.
    const engine::SceneObject* place = (rig && rig->ActiveInHierarchy()) ? tps_weapons.Get() : fps_weapons.Get();
    if (!set || !place) return;
    set->transform.SetPosition(place->transform.Position());
    set->transform.SetRotation(
        engine::Quaternion::Slerp(set->transform.Rotation(), place->transform.Rotation(), rot_speed));
}
