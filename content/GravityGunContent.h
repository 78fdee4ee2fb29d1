#pragma once
// The gravity gun of a map: the roster entry "GravityGun" beside the rig's other tools, and its HUD pieces (the
// take/put button, the crosshair and its carry icon; the fire button is the roster's, content/WeaponRoster.h).
// Also the map's dependency-injection services, which the gun receives.
// Threading: main thread only, while the scene is being built.

struct PlayerRig;
class GravityGun;
class MobsController;
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace content {

/// What `BuildGravityGun` made.
struct GravityGunParts {
    GravityGun* gun = nullptr;
    engine::SceneObject* takeButton = nullptr;  ///< "GravityMoveButton", shown with the icon while the gun is in hand
};

/// Adds the gun to the rig's roster, inactive until chosen: the beam from its muzzle, the spawn trail, its sound,
/// the carry point ahead of the camera, and the HUD pieces, on `onFootHud` (the panel hidden while seated; the
/// rig's HUD when none).
GravityGunParts BuildGravityGun(const PlayerRig& rig, MobsController* registry,
                                engine::SceneObject* onFootHud = nullptr);

/// Binds the map's single services (the creature factory, the asset library's loader) in the scene's container
/// and injects every object built so far; a map calls it last.
void BindMapServices(engine::Scene& scene);

}  // namespace content
