#pragma once
// The flag-capture bullet. This holds the set-up a gun gives each new bullet (shooter and damage); the contact
// damage, the kill feed and the bullet's explosion grow here with the flag-capture mode.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On bullets tagged "steve_grab_flag_bullet".
class SteveGrabFlagAKBulletScript : public engine::Behaviour<SteveGrabFlagAKBulletScript> {
public:
    engine::Ref<engine::SceneObject> bot_shooted_this_bullet;  ///< the shooter
    float bullet_damage = 10;                                   ///< damage of one hit
    bool isBlue = false;                                        ///< the shooter's team
    std::string bot_name;                                       ///< the shooter's name for the kill feed

    /// Stores the shooter and the damage.
    void SetUpBulletSettings(engine::SceneObject* bot, float damage) {
        bot_shooted_this_bullet = bot;
        bullet_damage = damage;
    }
};
