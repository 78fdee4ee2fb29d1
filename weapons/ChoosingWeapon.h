#pragma once
// The player's tool switcher. Exactly one roster entry is active, shown and usable: the current tool. Tools are
// chosen by the NAME of their scene object. The switcher passes the fire button's press and release to the
// current tool by testing, in a fixed order, which tool component it carries; throws the hammer; remembers the
// last weapon ("CurWeaponName": "ak", "hammer", "tnt") and the last other tool ("CurNonWeaponName") in the
// preference store; shows the HUD's two ammunition counters and the current tool's icon; and sets the
// registry's wake flag when the player attacks.
//
// A switch first releases a held fire button (the old tool is released, and an empty gun then gives way to the
// basic weapon), and only then makes one pass over the roster that activates the entries of the requested name
// and deactivates every other, so a switch made while the button is held never leaves two tools active. A name
// that no roster entry bears changes nothing: the current tool stays in hand.
// Threading: main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class MobsController;

/// On the player.
class ChoosingWeapon : public engine::Behaviour<ChoosingWeapon> {
public:
    using List = std::vector<engine::Ref<engine::SceneObject>>;

    engine::Ref<engine::SceneObject> basic_weapon;     ///< taken when a gun is found empty and when the map resets
    engine::Ref<engine::SceneObject> basic_nonweapon;  ///< taken when the stinger runs out
    std::string cur_Weapon_name = "hammer";            ///< name of the current tool
    engine::Ref<engine::SceneObject> cur_Weapon;       ///< the current tool
    std::string cur_NonWeapon_name = "shooting_hand";  ///< stored when the map starts
    List weapons;             ///< the roster
    List weapons_images;      ///< HUD icons of the weapons, named after the weapon + "_image"
    List non_weapons_images;  ///< HUD icons of the other tools, same naming
    engine::Ref<MobsController> _mobs_controller;                   ///< whose wake flag attacks set
    engine::Ref<engine::SceneObject> bullets_counter_textObj;       ///< HUD counter of the current gun's bullets
    engine::Ref<engine::SceneObject> nonweapon_bullets_counter_textObj;  ///< HUD counter of the stinger's rockets
    bool isHitting = false;         ///< the fire button is held
    bool knife_weapon_now = false;  ///< the current tool is the hammer

    /// Makes the roster entry named `weapon_name` the current tool.
    void Switch_Cur_Weapon(std::string_view weapon_name);
    /// The press of the fire button.
    void Hit_Weapon();
    /// The release of the fire button (also the player's death and a switch while it is held).
    void StopHitting();
    /// Throws every roster entry named "hammer", whichever tool is current.
    void Throw_Weapon();
    /// Leaves the gravity gun: 1 to the stored weapon, 2 to the stored other tool.
    void Turn_Cur_Weapon_After_GravityWeapon(int numOfWeaponType);
    /// The map's clean-up: no catalogue template in the gravity guns, the basic weapon in hand and refilled.
    void ResetWeapons();
    /// Refills the current tool's gun; nothing for a tool without one. The argument is not read.
    void FullTheBulletsStorage(std::string_view weapon_name);

    /// Stores the starting names under "CurWeaponName" and "CurNonWeaponName".
    void Start() override;

    /// "ak", "hammer" and "tnt": the tools remembered under "CurWeaponName".
    static bool IsWeaponName(std::string_view name);

private:
    void SwitchTo(std::string_view weapon_name, bool leavingGravityGun);
    void TurnOn(engine::SceneObject& entry, std::string_view name, bool leavingGravityGun);
    void Remember(std::string_view name);
    void Wake();
    void ShowCounters(int bullets, int nonWeapon);
};
