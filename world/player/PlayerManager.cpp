/*
 * Keeps the player's health within its floor and hands picked-up bonuses to the tool switcher or
 * the jetpack gauge. Damage arrives through two entries, one guarded and audible, the other plain.
 * This code only lowers the number to 0; it does not set isDead or play the death sound.
 */
#include "world/player/PlayerManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "weapons/ChoosingWeapon.h"

void PlayerManager::Awake() { engine::Time::SetTargetFrameRate(60); }

void PlayerManager::Update() {
    if (_health < 0) _health = 0;
}

void PlayerManager::Hitted(float damage) {
    if (!Owner().ActiveInHierarchy() || isPlayerInCreativeMode) return;
    // With 20 health, a hit of 20 leaves 0 and still plays the sound, while a hit of 25 goes to
    // the silent branch.
    if (_health - damage >= 0) {
        _health -= damage;
        if (engine::AudioSource* hit = hitted_sound.Get()) hit->Play();
    } else {
        _health = 0;
    }
}

void PlayerManager::HittedOnBoat(float damage) { _health = std::max(_health - damage, 0.0f); }

void PlayerManager::SetTimeTo1() { engine::Time::SetTimeScale(1); }

ChoosingWeapon* PlayerManager::WeaponSwitcher() const {
    if (ChoosingWeapon* w = _choosing_weapons_script.Get()) return w;
    return engine::FindObjectOfType<ChoosingWeapon>(true);
}

void PlayerManager::FacedBonus(std::string_view bonus_name) {
    if (bonus_name == "jetpack") {
        // The jetpack is no tool to switch to: its bonus shows the gauge and fills it completely.
        if (engine::Image* gauge = jetpack_radial_image.Get()) {
            if (!gauge->Owner().ActiveSelf()) gauge->Owner().SetActive(true);
            gauge->fillAmount = 1;
        }
        return;
    }
    // Two of the tools also get their ammunition filled; the others in the next list are only
    // selected.
    const bool refill = bonus_name == "tnt" || bonus_name == "ak";
    const bool switchOnly = bonus_name == "rocketBooster" || bonus_name == "boxing_gloves" ||
                            bonus_name == "shooting_hand" || bonus_name == "stinger";
    if (!refill && !switchOnly) return;
    ChoosingWeapon* weapons = WeaponSwitcher();
    if (!weapons) return;
    weapons->Switch_Cur_Weapon(bonus_name);
    if (refill) weapons->FullTheBulletsStorage(bonus_name);
}
