#pragma once
// The rendering camera follows the camera pivot after each frame, and hides while the pivot is hidden (the
// player seated in a vehicle).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

/// On an object outside the player's hierarchy that stays active (it shows and hides the camera object).
class PlayersCamSoothMove : public engine::Behaviour<PlayersCamSoothMove> {
public:
    engine::Ref<engine::SceneObject> obj_to_copy;    ///< the camera pivot
    engine::Ref<engine::SceneObject> cam_transform;  ///< the rendering camera's object
    float rot_speed = 5;  ///< rotation interpolation factor, clamped to 0..1 (5 copies the rotation)

    void LateUpdate() override;
};
