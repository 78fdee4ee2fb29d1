#pragma once
// First- or third-person view: the camera pivot's place, the visible body, the first-person camera animation,
// the third-person camera pull-in and the tools' placement. The choice is saved under "isTPS" (int: 0 or
// missing first person, 1 third person).
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
}
class ThirdPlayerViewWeapons;

/// On the player.
class PlayerCamViewController : public engine::Behaviour<PlayerCamViewController> {
public:
    engine::Ref<engine::SceneObject> player_cam;  ///< the camera pivot (carries CameraCollision_1)
    engine::Vector3 FPSpos;                       ///< the pivot's local position in first person
    engine::Vector3 TPSpos;                       ///< the pivot's local position in third person
    bool isTPS = false;                           ///< third person is on
    engine::Ref<engine::SceneObject> steve_body;  ///< the visible body
    engine::Ref<ThirdPlayerViewWeapons> weapons_view_controller;
    engine::Ref<engine::Animator> PlayerCamAnimator;  ///< first-person camera animation
    engine::Ref<engine::Animator> SteveAnimator;      ///< the body's animation
    bool isAutoCamModeChange = true;                  ///< take the saved mode at the start

    /// Applies `isTPS`.
    void TurnCurCamViewMode();
    /// The HUD's view button: toggles the mode and saves it.
    void SwitchViewMode();
    /// Third person without saving (maps that play in third person only).
    void TurnOnTPS();
    void TurnSteveAnim(bool on);

    /// Takes the saved mode unless the map forces third person. Runs at start, after every creation step, so
    /// that the tool placements are listed first.
    void Start() override;

private:
    void Apply(bool tps);
};
