#pragma once
// The map's HUD hub: the death panel and continue, the restart of the map in place, the block and vehicle
// build modes, the catalogue box toggle and the loading panel over a nav-mesh rebuild.
// Threading: main thread only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class NavMeshSurface;
}
class BuildModeButton;
class BuilderWeaponScript;
class ChoosingWeapon;
class JsonSaveLoadController;
class PlayerManager;

/// One per map, on the HUD.
class UImanagerScript : public engine::Behaviour<UImanagerScript> {
public:
    engine::Ref<engine::SceneObject> DeathPanel;        ///< carries an animator with the trigger "turndarkScreen"
    engine::Ref<engine::SceneObject> ObjectsContainer;  ///< the catalogue box
    engine::Ref<engine::SceneObject> Player;
    engine::Vector3 safe_space_to_respawn;  ///< the player's position when the map started
    engine::Vector3 init_rotation_value;    ///< the player's Euler angles when the map started, degrees
    engine::Ref<engine::SceneObject> block_panel;       ///< full-screen blocker while the controls come back
    engine::Ref<engine::SceneObject> PlayerInputField;  ///< carries PlayerControlFieldScript
    engine::Ref<PlayerManager> _player_manager;
    engine::Ref<engine::SceneObject> creative_mode_but;  ///< may be absent
    engine::Ref<BuildModeButton> build_but_script;
    engine::Ref<BuilderWeaponScript> builder_script;
    engine::Ref<engine::SceneObject> download_content_panel;  ///< hidden in the build modes
    engine::Ref<engine::SceneObject> utils_Buttons;           ///< hidden in the build modes
    engine::Ref<engine::SceneObject> weapons_Buttons;         ///< hidden in the build modes
    engine::Ref<engine::SceneObject> ThrowButton;             ///< hidden in the build modes
    engine::Ref<engine::SceneObject> DestroyButton;           ///< shown in the build modes
    engine::Ref<engine::SceneObject> buildModeUI;             ///< shown in the block build mode
    engine::Ref<engine::SceneObject> buildModeCubeBar;        ///< shown in the block build mode
    engine::Ref<engine::SceneObject> LoadingPanel;            ///< shown during the nav-mesh rebuild
    engine::Ref<engine::NavMeshSurface> _nav_surface;         ///< rebuilt after block building
    engine::Ref<engine::SceneObject> jump_button;
    engine::Ref<JsonSaveLoadController> json_save_load_contr;
    bool was_mobs_activated = false;        ///< the scene was awake when the block build mode opened
    bool is_any_activated_EvilCar = false;  ///< a hostile vehicle was armed when the block build mode opened

    /// Closes the save window, switches the touch areas off and shows the death panel.
    void DeathPanelOn();
    /// The death panel's continue button: full health where the player died, creatures asleep, the controls
    /// back after 0.6 s.
    void ContinueButtonMethod();
    /// The controls return.
    void TurnPlayerControllersOn();
    /// The restart of the map in place.
    void CleanUp();
    /// Opens (true) or closes the block build mode.
    void TurnBuildMode(bool on);
    /// Opens (true) or closes the vehicle build mode.
    void TurnCarBuildMode(bool on);
    /// The HUD part of the block build mode (used by the clean-up); no registry changes.
    void TurnBuildModeInCleanUP(bool on);
    /// The catalogue box button.
    void OpenCloseObjContainer();
    /// Rebuilds the nav mesh, then hides the loading panel.
    void OffTheLoadingPanel();

    /// Records the player's start pose.
    void Awake() override;

private:
    void BuildModeHud(bool on, bool blockMode, bool viaButton);
    void PlayerWakesUp();
    void SwitchWeapon(std::string_view name);
    ChoosingWeapon* Weapons() const;
};
