#pragma once
// Moves the hand-held tool set between its first- and third-person placements and, in third person, turns the
// listed tool parts toward the point 100 units along the camera's centre ray.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Camera;
}

/// On the player.
class ThirdPlayerViewWeapons : public engine::Behaviour<ThirdPlayerViewWeapons> {
public:
    engine::Ref<engine::Camera> player_cam;              ///< the camera whose centre ray aims the tools
    engine::Ref<engine::SceneObject> original_weapons;   ///< the container of all hand-held tools
    engine::Ref<engine::SceneObject> WeaponsFPS;         ///< first-person placement; children place single tools
    engine::Ref<engine::SceneObject> WeaponsTPS;         ///< third-person placement
    std::vector<engine::Ref<engine::SceneObject>> original_weapons_list;  ///< the container's children
    std::vector<engine::Ref<engine::SceneObject>> fps_weapons_pos_list;   ///< WeaponsFPS's children
    std::vector<engine::Ref<engine::SceneObject>> tps_weapons_pos_list;   ///< WeaponsTPS's children
    std::vector<engine::Ref<engine::SceneObject>> weapons_to_switch_rot;  ///< parts aimed in third person
    bool isFPS = true;  ///< the first-person placement is in use

    /// Takes the placement of the mode and gives each tool the local pose of its placement child of the same
    /// name; a tool without one keeps its pose.
    void SwitchWeaponsToNeededViewMode(bool isFPSNow);
    /// The container takes `placement`'s parent and local pose.
    void ChangePlacement(engine::SceneObject* placement);

    /// Fills the three lists from the children, in child order.
    void Awake() override;
    void Update() override;
};
