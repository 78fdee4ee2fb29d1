#pragma once
// A bot's health and its damage entry, the one every weapon, blast and creature calls to hurt a bot.
// No virtual operations: a derived health manager that hides SteveBotHit is reached through this one.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}
class SteveBotController;

/// On each bot object.
class SteveBotHealthManager : public engine::Behaviour<SteveBotHealthManager> {
public:
    float health = 100;                              ///< remaining health
    engine::Ref<SteveBotController> steve_bot_contr;  ///< the brain whose death routine a killing hit starts
    engine::Ref<engine::AudioSource> hit_sound;      ///< played on a hit that does not kill

    /// Only while health is above 0: takes the damage; a hit that does not kill plays the hit sound.
    void SteveBotHit(float damage);
};
