/*
 * Each frame writes the player's health to the label and starts the death once it has run out. The
 * player's PlayerManager is the shared state: it holds the health, the dead flag, the death sound
 * and the link to the HUD. StopTime comes later, from the animation, and depends on the panel that
 * DeadEffects asked the HUD to open.
 */
#include "world/ui/HealthBarScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "weapons/ChoosingWeapon.h"
#include "world/player/PlayerCamViewController.h"
#include "world/player/PlayerManager.h"
#include "world/ui/UImanagerScript.h"

namespace {

PlayerManager* ManagerOf(const engine::Ref<engine::SceneObject>& player) {
    engine::SceneObject* o = player.Get();
    return o ? o->GetComponent<PlayerManager>() : nullptr;
}

/// The integer part of a health value in decimal; other subsystems write the field directly, so values outside
/// the int range (or not numbers) are held to it instead of being converted blindly.
std::string WholePart(float health) {
    if (std::isnan(health)) return "0";
    // The bounds lie inside a 32-bit int, which ends at 2147483647. The cast drops the fraction,
    // so a health of 0.7 reads "0" while the player is still alive.
    return std::to_string(static_cast<int>(std::clamp(health, -2e9f, 2e9f)));
}

}  // namespace

void HealthBarScript::Update() {
    PlayerManager* pm = ManagerOf(player);
    if (!pm) return;
    if (engine::Text* label = _health_text.Get()) label->text = WholePart(pm->_health);
    if (pm->_health <= 0 && !pm->isDead) {
        // Without the flag each following frame would start the death again, since the health
        // stays at 0.
        pm->isDead = true;
        DeadEffects();
    }
}

void HealthBarScript::DeadEffects() {
    PlayerManager* pm = ManagerOf(player);
    engine::SceneObject* p = player.Get();
    if (!pm || !p) return;
    if (engine::Prefs::GetInt("isTPS") != 0) {
        auto* views = p->GetComponent<PlayerCamViewController>();
        if (engine::Animator* body = views ? views->SteveAnimator.Get() : nullptr) {
            body->SetBool("dead", true);
            body->SetTrigger("death");
        }
    } else if (auto* own = p->GetComponent<engine::Animator>()) {
        own->SetTrigger("fall");
    }
    // Lifts a negative health, say -15, to 0; Update has already written the label, so it follows
    // on the next frame.
    pm->_health = 0;
    if (engine::AudioSource* sound = pm->death_sound.Get()) sound->Play();
    if (ChoosingWeapon* weapons = pm->WeaponSwitcher()) weapons->StopHitting();
    if (UImanagerScript* hud = pm->_uimanager.Get()) hud->DeathPanelOn();
}

void HealthBarScript::StopTime() {
    PlayerManager* pm = ManagerOf(player);
    UImanagerScript* hud = pm ? pm->_uimanager.Get() : nullptr;
    engine::SceneObject* panel = hud ? hud->DeathPanel.Get() : nullptr;
    // An event that arrives when the panel is not visible leaves the clock running.
    if (panel && panel->ActiveInHierarchy()) engine::Time::SetTimeScale(0);
}
