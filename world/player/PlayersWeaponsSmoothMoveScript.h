#pragma once
// The tool set follows its placement after each frame: the third-person one while the body rig is shown.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the player.
class PlayersWeaponsSmoothMoveScript : public engine::Behaviour<PlayersWeaponsSmoothMoveScript> {
public:
    engine::Ref<engine::SceneObject> steve_rig;    ///< the body rig: active means third person
    engine::Ref<engine::SceneObject> fps_weapons;  ///< first-person placement
    engine::Ref<engine::SceneObject> tps_weapons;  ///< third-person placement
    engine::Ref<engine::SceneObject> weapons;      ///< the tool set that follows
    float rot_speed = 0.9f;  ///< rotation interpolation factor per frame

    void LateUpdate() override;
};
