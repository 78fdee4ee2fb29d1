#pragma once
// The player's tool switcher. This holds the part the player's HUD and body use: the current tool by name,
// the fire-button state, the release, the switch and the reset; the roster's tool operations grow here.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class MobsController;

/// On the player. Tools are chosen by the name of their scene object.
class ChoosingWeapon : public engine::Behaviour<ChoosingWeapon> {
public:
    engine::Ref<engine::SceneObject> basic_weapon;     ///< taken when the map is reset
    engine::Ref<engine::SceneObject> basic_nonweapon;  ///< the default non-weapon tool
    std::string cur_Weapon_name = "hammer";            ///< name of the current tool
    engine::Ref<engine::SceneObject> cur_Weapon;       ///< the current tool
    std::string cur_NonWeapon_name = "shooting_hand";
    std::vector<engine::Ref<engine::SceneObject>> weapons;  ///< the roster
    engine::Ref<MobsController> _mobs_controller;           ///< the registry whose wake flag attacks set
    bool isHitting = false;         ///< the fire button is held
    bool knife_weapon_now = false;  ///< the current tool is the hammer

    /// Makes the roster entry named `weapon_name` current (a held fire button is released first).
    void Switch_Cur_Weapon(std::string_view weapon_name);
    /// The release of the fire button.
    void StopHitting();
    /// Back to the basic weapon (the map's clean-up).
    void ResetWeapons();
    /// Refills the current tool's gun; nothing for a tool without one.
    void FullTheBulletsStorage(std::string_view weapon_name);

    /// Remembers the starting tools under "CurWeaponName" and "CurNonWeaponName".
    void Start() override;
};
