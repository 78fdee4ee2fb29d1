#include "creatures/SteveBotHealthManager.h"

#include "creatures/SteveBotController.h"
#include "engine/audio/AudioSource.h"

void SteveBotHealthManager::SteveBotHit(float damage) {
    if (health <= 0) return;
    health -= damage;
    // A killing hit starts the brain's death routine, which comes with the bots.
    if (health > 0 || !steve_bot_contr)
        if (engine::AudioSource* sound = hit_sound.Get()) sound->Play();
}
