/*
 * Drives the HUD through death, continue, restart in place and the build modes, mostly by
 * switching scene objects on and off. ContinueButtonMethod and CleanUp both revive the player and
 * schedule TurnPlayerControllersOn, which ends the death state. The build modes share
 * BuildModeHud; the block mode also notes in two flags what was awake on opening and restores it
 * on closing. References are resolved at each use, and steps whose object is missing are skipped.
 */
#include "world/ui/UImanagerScript.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSurface.h"
#include "persistence/JsonSaveLoadController.h"
#include "weapons/BonuseSpawn.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/builders/BuildModeButton.h"
#include "weapons/builders/BuilderWeaponScript.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/MobsController.h"
#include "world/player/MovingScript.h"
#include "world/player/PlayerCamViewController.h"
#include "world/player/PlayerControlFieldScript.h"
#include "world/player/PlayerManager.h"
#include "world/ui/ObjectsContainerScript.h"
#include "world/vehicles/CarEvilnessController.h"
#include "world/vehicles/VehicleDriving.h"

using engine::Ref;
using engine::SceneObject;

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

// Gives null both for an empty reference and for an object without a T, so callers need a single
// check.
template <class T>
T* On(const Ref<SceneObject>& object) {
    SceneObject* o = object.Get();
    return o ? o->GetComponent<T>() : nullptr;
}

PlayerControlFieldScript* ControlFields(const Ref<SceneObject>& inputField) {
    return On<PlayerControlFieldScript>(inputField);
}

}  // namespace

void UImanagerScript::Awake() {
    // CleanUp returns the player to this pose, so it has to be recorded before play moves the
    // player.
    if (SceneObject* p = Player.Get()) {
        safe_space_to_respawn = p->transform.Position();
        init_rotation_value = p->transform.EulerAngles();
    }
}

void UImanagerScript::DeathPanelOn() {
    if (JsonSaveLoadController* saves = json_save_load_contr.Get()) saves->OpenSaverWindow(false);
    if (PlayerControlFieldScript* fields = ControlFields(PlayerInputField)) fields->TurnPlayerControlFields(false);
    Show(DeathPanel, true);
    if (auto* anim = On<engine::Animator>(DeathPanel)) anim->SetTrigger("turndarkScreen");
}

void UImanagerScript::PlayerWakesUp() {
    // With isTPS set, the animator held by PlayerCamViewController has a "dead" bool that must be
    // cleared; otherwise the player's own animator is woken by a trigger.
    if (engine::Prefs::GetInt("isTPS") != 0) {
        auto* views = On<PlayerCamViewController>(Player);
        if (engine::Animator* body = views ? views->SteveAnimator.Get() : nullptr) body->SetBool("dead", false);
    } else if (auto* own = On<engine::Animator>(Player)) {
        own->SetTrigger("wakeup");
    }
}

void UImanagerScript::ContinueButtonMethod() {
    // The blocker stays up until TurnPlayerControllersOn, covering the 0.6 s in which isDead is
    // still set.
    Show(block_panel, true);
    // The delayed call below counts game time, so with the scale left at 0 the controls would not
    // come back.
    engine::Time::SetTimeScale(1);
    PlayerManager* pm = _player_manager.Get();
    if (pm) {
        pm->_health = 100;
        pm->SetTimeTo1();
    }
    if (auto* registry = engine::FindObjectOfType<MobsController>()) registry->StopAllMobs();
    Show(DeathPanel, false);
    PlayerWakesUp();
    Invoke("TurnPlayerControllersOn", 0.6f, [this] { TurnPlayerControllersOn(); });
}

void UImanagerScript::TurnPlayerControllersOn() {
    // Health was refilled earlier, but the player counts as dead until this point, when the
    // wake-up delay has passed.
    if (PlayerManager* pm = _player_manager.Get()) pm->isDead = false;
    Show(block_panel, false);
    if (PlayerControlFieldScript* fields = ControlFields(PlayerInputField)) fields->TurnPlayerControlFields(true);
}

void UImanagerScript::CleanUp() {
    Show(creative_mode_but, true);
    if (SceneObject* p = Player.Get()) {
        // The player is inactive during the move and becomes active again already at the start
        // pose.
        p->SetActive(false);
        p->transform.SetPosition(safe_space_to_respawn);
        p->transform.SetEulerAngles(init_rotation_value);
        p->SetActive(true);
    }
    engine::Time::SetTimeScale(1);
    // Getting out comes before EraseAllObjects, so the exit is handled before the registry removes
    // anything.
    if (auto* driving = engine::FindObjectOfType<VehicleDriving>(true); driving && driving->isInCar)
        driving->GetOutCar();
    if (auto* registry = engine::FindObjectOfType<MobsController>()) registry->EraseAllObjects();
    if (auto* bonuses = engine::FindObjectOfType<BonuseSpawn>()) {
        // Deleting first keeps leftover bonuses from standing beside the new set.
        bonuses->DeleteAllTheBonuses();
        bonuses->SpawnAllTheBonuses();
    }
    if (PlayerManager* pm = _player_manager.Get()) {
        pm->_health = 100;
        pm->SetTimeTo1();
    }
    // The reset has to precede TurnBuildModeInCleanUP, which then selects the weapon stored under
    // "CurWeaponName".
    if (ChoosingWeapon* weapons = Weapons()) weapons->ResetWeapons();
    if (auto* catalogue = On<ObjectsContainerScript>(ObjectsContainer)) catalogue->TurnOnHighlight(nullptr);
    Show(DeathPanel, false);
    PlayerWakesUp();
    // Unlike TurnBuildMode(false), this wakes no creatures and schedules no nav-mesh rebuild.
    TurnBuildModeInCleanUP(false);
    Invoke("TurnPlayerControllersOn", 0.6f, [this] { TurnPlayerControllersOn(); });
}

// The player manager's switcher takes precedence. The scene search runs only when no manager is
// set, not when the manager returns null.
ChoosingWeapon* UImanagerScript::Weapons() const {
    if (PlayerManager* pm = _player_manager.Get()) return pm->WeaponSwitcher();
    return engine::FindObjectOfType<ChoosingWeapon>(true);
}

void UImanagerScript::SwitchWeapon(std::string_view name) {
    if (ChoosingWeapon* weapons = Weapons()) weapons->Switch_Cur_Weapon(name);
}

// Swaps the play controls for the building controls, or back when on is false. blockMode adds the
// parts that belong to block building, and viaButton, which only the clean-up passes as true, also
// brings the BuildModeButton into step. For example, (true, false, false) hides weapons_Buttons
// and shows DestroyButton but leaves buildModeUI and download_content_panel as they were.
void UImanagerScript::BuildModeHud(bool on, bool blockMode, bool viaButton) {
    if (blockMode) Show(download_content_panel, !on);
    Show(utils_Buttons, !on);
    Show(weapons_Buttons, !on);
    Show(ThrowButton, !on);
    if (viaButton)
        if (BuildModeButton* button = build_but_script.Get()) button->TurnBuildMode(on);
    Show(DestroyButton, on);
    if (blockMode) {
        Show(buildModeUI, on);
        Show(buildModeCubeBar, on);
    }
    if (auto* jumps = On<JumpingAndJetpack>(Player)) jumps->SetEnabled(!on);
    Show(jump_button, !on);
    // The movement flag is reached in two hops: the input field's control script, then the object
    // that script names as its movement controller.
    if (PlayerControlFieldScript* fields = ControlFields(PlayerInputField))
        if (auto* move = On<MovingScript>(fields->MovingControllerObj)) move->isBuildingModeActivated = on;
    if (auto* pm = On<PlayerManager>(Player)) pm->isPlayerInCreativeMode = on;
}

void UImanagerScript::TurnBuildMode(bool on) {
    BuildModeHud(on, true, false);
    auto* registry = engine::FindObjectOfType<MobsController>();
    if (on) {
        SwitchWeapon("builder_mode_weapon");
        if (registry) {
            // This state must be read before StopAllMobs puts everything to sleep. The cars are
            // examined only when isSmthActive is off, so one opening sets at most one of the two
            // flags.
            if (registry->isSmthActive) {
                was_mobs_activated = true;
            } else {
                for (auto& entry : registry->evil_cars)
                    if (auto* evil = On<CarEvilnessController>(entry); evil && evil->_isActivated)
                        is_any_activated_EvilCar = true;
            }
            registry->StopAllMobs();
        }
        return;
    }
    SwitchWeapon(engine::Prefs::GetString("CurWeaponName"));
    // The rebuild is needed only after a change to the blocks. The 0.1 s delay lets the loading
    // panel go up before that work starts.
    if (BuilderWeaponScript* builder = builder_script.Get(); builder && builder->is_smth_was_changed) {
        Show(LoadingPanel, true);
        Invoke("OffTheLoadingPanel", 0.1f, [this] { OffTheLoadingPanel(); });
    }
    // The flag is cleared even without a registry, so a later closing does not wake creatures on
    // the strength of an old opening.
    if (was_mobs_activated) {
        if (registry) registry->isSmthActive = true;
        was_mobs_activated = false;
    }
    if (is_any_activated_EvilCar) {
        if (registry)
            for (auto& entry : registry->evil_cars)
                if (auto* evil = On<CarEvilnessController>(entry)) evil->_isActivated = true;
        is_any_activated_EvilCar = false;
    }
}

void UImanagerScript::TurnBuildModeInCleanUP(bool on) {
    BuildModeHud(on, true, true);
    SwitchWeapon(on ? std::string("builder_mode_weapon") : engine::Prefs::GetString("CurWeaponName"));
}

void UImanagerScript::TurnCarBuildMode(bool on) {
    BuildModeHud(on, false, false);
    // BuildModeHud sets this flag on the manager found on the player object; here it is set
    // through the direct reference as well.
    if (auto* pm = _player_manager.Get()) pm->isPlayerInCreativeMode = on;
    // Opening selects no weapon here; only closing goes back to the stored one.
    if (!on) SwitchWeapon(engine::Prefs::GetString("CurWeaponName"));
}

void UImanagerScript::OpenCloseObjContainer() {
    SceneObject* box = ObjectsContainer.Get();
    if (!box) return;
    if (box->ActiveSelf()) {
        box->SetActive(false);
        return;
    }
    box->SetActive(true);
    // Recorded on opening only, since the closing branch has already returned.
    engine::Prefs::SetInt("wasBoxUsed", 1);
}

void UImanagerScript::OffTheLoadingPanel() {
    // The rebuild runs before the panel is hidden, so the panel covers the whole call.
    if (engine::NavMeshSurface* surface = _nav_surface.Get()) surface->BuildNavMesh();
    Show(LoadingPanel, false);
}
