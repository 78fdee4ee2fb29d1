/*
 * Refills the load in TurnOnWeapon and counts it down in Shoot, each change followed by ShowCount
 * so the text keeps up.
 */
#include "weapons/StingerWeaponScript.h"

#include <string>

#include "engine/ui/Text.h"

void StingerWeaponScript::TurnOnWeapon() {
    cur_numOfBullets = kLoad;
    ShowCount();
}

void StingerWeaponScript::Shoot() {
    if (cur_numOfBullets <= 0) return;
    --cur_numOfBullets;
    ShowCount();
}

void StingerWeaponScript::ShowCount() {
    if (engine::Text* t = bullet_counter_text.Get()) t->text = std::to_string(cur_numOfBullets);
}
