#pragma once
// The player's health, death state and creative-mode flag, and the damage entry every harmful thing calls.
// Other subsystems read and write `_health` directly.
// Threading: main thread only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine
class ChoosingWeapon;
class UImanagerScript;

/// On the player.
class PlayerManager : public engine::Behaviour<PlayerManager> {
public:
    engine::Ref<engine::Image> jetpack_radial_image;  ///< jetpack fuel gauge, fill 0..1
    float _health = 100;                              ///< 0 means dead
    engine::Ref<UImanagerScript> _uimanager;
    bool isDead = false;  ///< the death was handled and the player has not come back yet
    engine::Ref<engine::AudioSource> death_sound;
    engine::Ref<engine::AudioSource> hitted_sound;
    engine::Ref<ChoosingWeapon> _choosing_weapons_script;
    bool isPlayerInCreativeMode = false;  ///< a build mode is open: no damage through Hitted

    /// The damage entry. Nothing while the player object is inactive (seated in a vehicle) or in a build mode;
    /// damage that would take the health below 0 sets it to 0 without the hit sound.
    void Hitted(float damage);
    /// Damage from the invisible boat carrier: no guard, no sound, floored at 0.
    void HittedOnBoat(float damage);
    /// Applies a picked-up bonus by its name; unknown names do nothing.
    void FacedBonus(std::string_view bonus_name);
    void SetTimeTo1();
    void SetIsInCreativeMode(bool on) { isPlayerInCreativeMode = on; }
    /// True when `damage` would kill a living player.
    bool IsThisBulletKillPlayer(float damage) const { return _health > 0 && _health - damage <= 0; }

    /// Sets the target frame rate to 60.
    void Awake() override;
    /// Raises a negative health to 0.
    void Update() override;

    /// The player's tool switcher: `_choosing_weapons_script`, else the scene's one (inactive objects
    /// included); nullptr when there is none.
    ChoosingWeapon* WeaponSwitcher() const;
};
