#pragma once
// On a flag-capture rifle: tells each new bullet who shot it and how much damage it carries.

#include "creatures/SteveGrabFlagAKBulletScript.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the rifle of a flag-capture bot or of the player in that mode.
class SeteveGrabFlagAkBulletSetter : public engine::Behaviour<SeteveGrabFlagAkBulletSetter> {
public:
    engine::Ref<engine::SceneObject> bot_main;  ///< the shooter's root object

    /// Hands the bullet its shooter and damage.
    void SetSpawnedBullet(SteveGrabFlagAKBulletScript* steve_bullet, float damage) {
        if (steve_bullet) steve_bullet->SetUpBulletSettings(bot_main.Get(), damage);
    }
};
