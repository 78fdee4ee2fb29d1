#pragma once
// A minimal test shooter: each press of the primary pointer button copies the projectile at the muzzle and
// sends it along the main camera's view.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On a test gun.
class Shoot : public engine::Behaviour<Shoot> {
public:
    engine::Ref<engine::SceneObject> projectile;  ///< copied per press
    int speed = 0;                                ///< metres per second
    engine::Ref<engine::SceneObject> bulletExit;  ///< the muzzle

    void Update() override;
};
