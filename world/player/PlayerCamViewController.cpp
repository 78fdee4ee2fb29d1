/*
 * Switches the player between first and third person by changing several objects together. Each
 * route sets isTPS and ends in Apply, which skips references that are not set. Only the button
 * route writes the preference, so a forced mode does not replace the player's choice.
 */
#include "world/player/PlayerCamViewController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "world/player/CameraCollision_1.h"
#include "world/player/ThirdPlayerViewWeapons.h"
#include "world/props/ToThirdCamSwitcher.h"

void PlayerCamViewController::Start() {
    // With a switcher in the scene nothing is applied here, neither the saved mode nor the current
    // one.
    if (engine::FindObjectOfType<ToThirdCamSwitcher>()) return;
    if (isAutoCamModeChange) isTPS = engine::Prefs::GetInt("isTPS") != 0;
    TurnCurCamViewMode();
}

void PlayerCamViewController::Apply(bool tps) {
    if (engine::Animator* camAnim = PlayerCamAnimator.Get()) camAnim->SetEnabled(!tps);
    if (ThirdPlayerViewWeapons* tools = weapons_view_controller.Get()) tools->SwitchWeaponsToNeededViewMode(!tps);
    if (engine::SceneObject* body = steve_body.Get()) body->SetActive(tps);
    if (engine::SceneObject* pivot = player_cam.Get()) {
        pivot->transform.SetLocalPosition(tps ? TPSpos : FPSpos);
        // The pull-in runs in third person only, so in first person it does not work on the pivot
        // just placed at FPSpos.
        if (auto* pull = pivot->GetComponent<CameraCollision_1>()) pull->SetEnabled(tps);
    }
}

void PlayerCamViewController::TurnCurCamViewMode() { Apply(isTPS); }

void PlayerCamViewController::SwitchViewMode() {
    isTPS = !isTPS;
    engine::Prefs::SetInt("isTPS", isTPS ? 1 : 0);
    Apply(isTPS);
}

void PlayerCamViewController::TurnOnTPS() {
    // When third person is already set, nothing is applied again.
    if (isTPS) return;
    isTPS = true;
    TurnCurCamViewMode();
}

void PlayerCamViewController::TurnSteveAnim(bool on) {
    if (engine::Animator* anim = SteveAnimator.Get()) anim->SetEnabled(on);
}
