#pragma once
// The player's gun roster of a map beside the rig's hammer and block builder: the assault rifle "ak", the
// thrown bomb "tnt" and the hammer's swing and throw, their projectile templates, and the on-foot HUD pieces of
// the tool switcher: the fire button, the throw button, the weapon button with the current weapon's icon, the
// weapon bar that picks a weapon by name and the bullet counter.
// Threading: main thread only, while the scene is being built.

struct PlayerRig;
class MobsController;
class ShootBehaviour;
namespace engine {
class SceneObject;
}  // namespace engine

namespace content {

/// What `BuildWeaponRoster` made.
struct WeaponRoster {
    ShootBehaviour* ak = nullptr;               ///< the assault rifle ("ak")
    ShootBehaviour* tnt = nullptr;              ///< the bomb thrower ("tnt")
    engine::SceneObject* fireButton = nullptr;  ///< "FireButton": press Hit_Weapon, release StopHitting
};

/// Adds "ak" and "tnt" to the rig's roster (inactive; the hammer stays in hand), arms the hammer, and puts the
/// HUD pieces on `hud` (the on-foot panel, so that they hide while the player drives).
WeaponRoster BuildWeaponRoster(const PlayerRig& rig, MobsController* registry, engine::SceneObject* hud);

}  // namespace content
