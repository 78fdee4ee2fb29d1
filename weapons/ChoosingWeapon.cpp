#include "weapons/ChoosingWeapon.h"

#include "engine/core/Prefs.h"

using engine::SceneObject;

void ChoosingWeapon::Switch_Cur_Weapon(std::string_view weapon_name) {
    if (isHitting) StopHitting();
    for (auto& entry : weapons) {
        SceneObject* tool = entry.Get();
        if (!tool) continue;
        bool chosen = tool->name == weapon_name;
        tool->SetActive(chosen);
        if (chosen) cur_Weapon = tool;
    }
    cur_Weapon_name = std::string(weapon_name);
    knife_weapon_now = weapon_name == "hammer";
    if (weapon_name == "ak" || weapon_name == "hammer" || weapon_name == "tnt")
        engine::Prefs::SetString("CurWeaponName", weapon_name);
}

void ChoosingWeapon::Start() {
    engine::Prefs::SetString("CurWeaponName", cur_Weapon_name);
    engine::Prefs::SetString("CurNonWeaponName", cur_NonWeapon_name);
}

void ChoosingWeapon::StopHitting() { isHitting = false; }

void ChoosingWeapon::ResetWeapons() {
    if (SceneObject* basic = basic_weapon.Get()) Switch_Cur_Weapon(basic->name);
}

void ChoosingWeapon::FullTheBulletsStorage(std::string_view /*weapon_name*/) {}
