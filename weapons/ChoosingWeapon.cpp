/*
 * Switches between the tools of the roster and passes the fire button on to the current one.
 * SwitchTo does every change: it releases a held tool, activates the named entry, deactivates the
 * others, sets the ammunition counters and remembers the name. Hit_Weapon and StopHitting pick the
 * tool's action by the first component found, and may switch to a basic tool when ammunition runs
 * out. The last weapon and the last non-weapon are kept in Prefs, so that leaving the gravity gun
 * can bring either back.
 */
#include "weapons/ChoosingWeapon.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "weapons/BaloonSpawner.h"
#include "weapons/BoxingGlovesScript.h"
#include "weapons/Demo_Weapon.h"
#include "weapons/DrillScript.h"
#include "weapons/GravityGun.h"
#include "weapons/LasergunWeapon.h"
#include "weapons/RocketBoosterSpawner.h"
#include "weapons/ShootBehaviour.h"
#include "weapons/StingerWeaponScript.h"
#include "weapons/WeaponPortalGun.h"
#include "weapons/builders/BuilderWeaponScript.h"
#include "weapons/builders/CarBuilderWeapon.h"
#include "weapons/syringer_script.h"
#include "world/player/MobsController.h"

using engine::SceneObject;

namespace {

constexpr std::string_view kWeaponKey = "CurWeaponName";
constexpr std::string_view kNonWeaponKey = "CurNonWeaponName";
constexpr std::string_view kGravityGun = "GravityGun";

// Counter states: leave as it is, hide, show.
constexpr int kKeep = -1;
constexpr int kHide = 0;
constexpr int kShow = 1;

/// Guns whose switch leaves the bullet counter as it is.
bool KeepsBulletCounter(std::string_view name) { return name == "shooting_hand" || name == "mine" || name == "nanites"; }

// Sets every icon, so a name without a matching icon hides the whole list.
void ShowOnly(const ChoosingWeapon::List& icons, const std::string& shown) {
    for (const auto& ref : icons)
        if (SceneObject* icon = ref.Get()) icon->SetActive(icon->name == shown);
}

void SetShown(const engine::Ref<SceneObject>& object, int state) {
    if (state == kKeep) return;
    if (SceneObject* o = object.Get()) o->SetActive(state == kShow);
}

}  // namespace

// Selects the Prefs slot and icon list in Remember; every name other than these three counts as a
// non-weapon.
bool ChoosingWeapon::IsWeaponName(std::string_view name) { return name == "ak" || name == "hammer" || name == "tnt"; }

// Overwrites whatever Prefs held with the names in the fields, so both slots agree with this
// object from the start.
void ChoosingWeapon::Start() {
    engine::Prefs::SetString(kWeaponKey, cur_Weapon_name);
    engine::Prefs::SetString(kNonWeaponKey, cur_NonWeapon_name);
}

void ChoosingWeapon::Switch_Cur_Weapon(std::string_view weapon_name) { SwitchTo(weapon_name, false); }

// Type 1 restores the remembered weapon, type 2 the remembered non-weapon. SwitchTo does not
// remember the gravity gun, so picking it up leaves both slots as they were.
void ChoosingWeapon::Turn_Cur_Weapon_After_GravityWeapon(int numOfWeaponType) {
    std::string name;
    if (numOfWeaponType == 1) name = engine::Prefs::GetString(kWeaponKey);
    if (numOfWeaponType == 2) name = engine::Prefs::GetString(kNonWeaponKey);
    SwitchTo(name, true);
}

void ChoosingWeapon::SwitchTo(std::string_view requested, bool leavingGravityGun) {
    // The name may live in a field the release below rewrites.
    const std::string name(requested);
    // Checked before anything changes: with an unknown name the loop below would deactivate every
    // tool and activate none.
    const bool known = std::any_of(weapons.begin(), weapons.end(), [&](const auto& r) { return r && r->name == name; });
    if (!known) {
        engine::Log::Warning("ChoosingWeapon: no tool named \"{0}\"; the current tool stays", name);
        return;
    }
    // Must run while cur_Weapon still points at the old tool, since StopHitting acts on that. An
    // empty gun makes StopHitting switch to the basic weapon in a nested call; this call then
    // carries on and selects its own tool.
    if (isHitting) StopHitting();
    for (size_t i = 0; i < weapons.size(); ++i) {
        SceneObject* entry = weapons[i].Get();
        if (!entry) continue;
        if (entry->name == name) {
            entry->SetActive(true);
            cur_Weapon = entry;
            cur_Weapon_name = name;
            TurnOn(*entry, name, leavingGravityGun);
            // Builder tools are left out of memory only on a normal switch; the gravity gun is
            // left out on both paths. Going from "ak" to "builder_mode_weapon" therefore keeps
            // "ak" in the weapon slot.
            const bool exempt = name == kGravityGun ||
                                (!leavingGravityGun && (name == "builder_mode_weapon" || name == "car_builder_mode_weapon"));
            if (!exempt) Remember(name);
            knife_weapon_now = name == "hammer";
            continue;
        }
        // Entries are handled in list order, so tools listed after the chosen one are turned off
        // after TurnOn has already run.
        entry->SetActive(false);
        if (auto* gun = entry->GetComponent<ShootBehaviour>()) {
            gun->TurnOffWeapon();
        } else if (auto* gravity = entry->GetComponent<GravityGun>()) {
            // Runs for a gravity gun on every switch to another tool, even when it was not the
            // current one.
            gravity->TurnOffGravity();
            gravity->Put();
            gravity->DeleteTemplateOfProp();
        }
    }
}

// The first matching component decides. A tool with none of these, such as one with only
// DrillScript, leaves both counters as they are.
void ChoosingWeapon::TurnOn(SceneObject& entry, std::string_view name, bool leavingGravityGun) {
    if (auto* gun = entry.GetComponent<ShootBehaviour>()) {
        gun->TurnOnWeapon();
        // For "mine" the bullet counter keeps its state and the non-weapon counter is hidden; for
        // "ak" the bullet counter is shown and the other keeps its state.
        if (KeepsBulletCounter(name))
            ShowCounters(kKeep, kHide);
        else
            ShowCounters(kShow, kKeep);
    } else if (auto* gravity = entry.GetComponent<GravityGun>()) {
        gravity->TurnOnGravity();
        ShowCounters(leavingGravityGun ? kHide : kKeep, kHide);
    } else if (entry.GetComponent<Demo_Weapon>() || entry.GetComponent<WeaponPortalGun>() ||
               entry.GetComponent<LasergunWeapon>() || entry.GetComponent<syringer_script>() ||
               entry.GetComponent<RocketBoosterSpawner>() || entry.GetComponent<BaloonSpawner>()) {
        ShowCounters(kHide, kHide);
    } else if (auto* stinger = entry.GetComponent<StingerWeaponScript>()) {
        stinger->TurnOnWeapon();
        // The one case that shows the non-weapon counter.
        ShowCounters(kHide, kShow);
    }
}

void ChoosingWeapon::ShowCounters(int bullets, int nonWeapon) {
    SetShown(bullets_counter_textObj, bullets);
    SetShown(nonweapon_bullets_counter_textObj, nonWeapon);
}

// Touches one slot and one icon list: "tnt" stores the weapon name and shows "tnt_image", while
// the non-weapon slot and icons stay unchanged.
void ChoosingWeapon::Remember(std::string_view name) {
    const std::string icon = std::string(name) + "_image";
    if (IsWeaponName(name)) {
        engine::Prefs::SetString(kWeaponKey, name);
        ShowOnly(weapons_images, icon);
    } else {
        engine::Prefs::SetString(kNonWeaponKey, name);
        ShowOnly(non_weapons_images, icon);
    }
}

void ChoosingWeapon::Wake() {
    if (MobsController* registry = _mobs_controller.Get()) registry->isSmthActive = true;
}

void ChoosingWeapon::Hit_Weapon() {
    // Set even without a current tool, so the next switch always performs a release first.
    isHitting = true;
    SceneObject* tool = cur_Weapon.Get();
    if (!tool) return;
    if (auto* gravity = tool->GetComponent<GravityGun>()) {
        gravity->SpawnObj();
    } else if (auto* gun = tool->GetComponent<ShootBehaviour>()) {
        gun->StartShooting();
        // The button still counts as held here, so the switch first calls StopHitting on the empty
        // gun. That clears `isHitting` and switches to the basic weapon itself; the outer switch
        // then selects the same weapon again. Clearing the flag first is what ends the recursion.
        if (gun->numberOfBullets <= 0)
            if (SceneObject* basic = basic_weapon.Get()) Switch_Cur_Weapon(basic->name);
        Wake();
    } else if (auto* portal = tool->GetComponent<WeaponPortalGun>()) {
        portal->TrowPortal();
    } else if (auto* drill = tool->GetComponent<DrillScript>()) {
        drill->StartDrilling();
        Wake();
    } else if (auto* gloves = tool->GetComponent<BoxingGlovesScript>()) {
        gloves->StartPunching();
        Wake();
    } else if (auto* hammer = tool->GetComponent<Demo_Weapon>()) {
        hammer->StartHitting();
        Wake();
    } else if (auto* laser = tool->GetComponent<LasergunWeapon>()) {
        laser->SetShootingStatus(true);
        Wake();
    } else if (auto* syringe = tool->GetComponent<syringer_script>()) {
        syringe->syringer_shoot = true;
    } else if (auto* builder = tool->GetComponent<BuilderWeaponScript>()) {
        builder->ButtonDown();
    } else if (auto* boosters = tool->GetComponent<RocketBoosterSpawner>()) {
        boosters->isShooting = true;
    } else if (auto* balloons = tool->GetComponent<BaloonSpawner>()) {
        balloons->isShooting = true;
    } else if (auto* stinger = tool->GetComponent<StingerWeaponScript>()) {
        // Read before Shoot, so the tests below use the count at the press: with 3 it fires and
        // stays, with 1 it fires and changes to the basic non-weapon, with 0 it does nothing.
        const int rockets = stinger->cur_numOfBullets;
        if (rockets >= 1) {
            stinger->Shoot();
            Wake();
            if (rockets == 1)
                if (SceneObject* basic = basic_nonweapon.Get()) Switch_Cur_Weapon(basic->name);
        }
    } else if (auto* carBuilder = tool->GetComponent<CarBuilderWeapon>()) {
        carBuilder->ButtonDown();
    }
}

void ChoosingWeapon::StopHitting() {
    // Cleared before any switch below, because SwitchTo calls back into this method while it is
    // true.
    isHitting = false;
    SceneObject* tool = cur_Weapon.Get();
    if (!tool) return;
    if (auto* gun = tool->GetComponent<ShootBehaviour>()) {
        gun->StopShooting();
        // Catches a magazine that ran out while the button was held; the press checks only once,
        // right after shooting starts.
        if (gun->numberOfBullets <= 0)
            if (SceneObject* basic = basic_weapon.Get()) Switch_Cur_Weapon(basic->name);
    } else if (auto* drill = tool->GetComponent<DrillScript>()) {
        drill->StopDrilling();
    } else if (auto* gloves = tool->GetComponent<BoxingGlovesScript>()) {
        gloves->EndPunching();
        // The gloves wake the registry on release as well as on press; the drill, hammer and laser
        // do so on press only.
        Wake();
    } else if (auto* hammer = tool->GetComponent<Demo_Weapon>()) {
        hammer->StopHitting();
    } else if (auto* laser = tool->GetComponent<LasergunWeapon>()) {
        laser->SetShootingStatus(false);
    } else if (auto* syringe = tool->GetComponent<syringer_script>()) {
        syringe->syringer_shoot = false;
    } else if (auto* builder = tool->GetComponent<BuilderWeaponScript>()) {
        builder->ButtonUp();
    } else if (auto* boosters = tool->GetComponent<RocketBoosterSpawner>()) {
        boosters->isShooting = false;
    } else if (auto* balloons = tool->GetComponent<BaloonSpawner>()) {
        balloons->isShooting = false;
    } else if (auto* stinger = tool->GetComponent<StingerWeaponScript>()) {
        if (stinger->cur_numOfBullets > 1)
            Wake();
        else if (SceneObject* basic = basic_nonweapon.Get())
            Switch_Cur_Weapon(basic->name);
    } else if (auto* carBuilder = tool->GetComponent<CarBuilderWeapon>()) {
        carBuilder->ButtonUp();
    }
}

// Looks the hammer up by name in the roster, so it need not be the current tool.
void ChoosingWeapon::Throw_Weapon() {
    for (const auto& ref : weapons)
        if (SceneObject* entry = ref.Get(); entry && entry->name == "hammer")
            if (auto* hammer = entry->GetComponent<Demo_Weapon>()) hammer->Throw_Weapon();
}

void ChoosingWeapon::ResetWeapons() {
    // Done before the basic weapon is looked up, so gravity guns are cleared even when there is
    // none.
    for (const auto& ref : weapons)
        if (SceneObject* entry = ref.Get())
            if (auto* gravity = entry->GetComponent<GravityGun>()) gravity->SetNullObjForSpawn();
    SceneObject* basic = basic_weapon.Get();
    if (!basic) return;
    Switch_Cur_Weapon(basic->name);
    if (auto* gun = basic->GetComponent<ShootBehaviour>()) {
        // Refilled after the switch, and the label is rewritten by hand because it is given the
        // count as a value.
        gun->numberOfBullets = gun->magazineStorage;
        weapons::ShowCount(gun->bullets_counter.Get(), gun->numberOfBullets);
    }
}

// The argument is ignored: the current tool is refilled, and only when it has ShootBehaviour. The
// stinger's separate count is not changed.
void ChoosingWeapon::FullTheBulletsStorage(std::string_view) {
    SceneObject* tool = cur_Weapon.Get();
    if (!tool) return;
    if (auto* gun = tool->GetComponent<ShootBehaviour>()) {
        gun->numberOfBullets = gun->magazineStorage;
        weapons::ShowCount(gun->bullets_counter.Get(), gun->numberOfBullets);
    }
}
