/*
 * Awake records the tools and the children of both placements, SwitchWeaponsToNeededViewMode poses
 * the container and the tools from those lists, and Update aims the listed parts while isFPS is
 * false. Awake has to run before the switch, because with the lists still empty only the container
 * moves. Tools and placements are paired by object name, so renaming one side leaves that tool in
 * its previous pose.
 */
#include "world/player/ThirdPlayerViewWeapons.h"

#include <algorithm>

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"

using engine::Ref;
using engine::SceneObject;

namespace {

void AddChildren(std::vector<Ref<SceneObject>>& list, const SceneObject* parent) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform.Children()) {
        SceneObject* o = &child->Owner();
        // Objects already in the list are skipped, so prefilled entries are not doubled.
        if (std::none_of(list.begin(), list.end(), [o](const Ref<SceneObject>& r) { return r.Get() == o; }))
            list.push_back(o);
    }
}

}  // namespace

void ThirdPlayerViewWeapons::Awake() {
    AddChildren(original_weapons_list, original_weapons.Get());
    AddChildren(fps_weapons_pos_list, WeaponsFPS.Get());
    AddChildren(tps_weapons_pos_list, WeaponsTPS.Get());
}

void ThirdPlayerViewWeapons::ChangePlacement(SceneObject* placement) {
    SceneObject* container = original_weapons.Get();
    if (!container || !placement) return;
    engine::Transform& c = container->transform;
    const engine::Transform& p = placement->transform;
    // The parent is set first because the local values that follow are relative to it.
    c.SetParent(p.Parent(), false);
    c.SetLocalPosition(p.LocalPosition());
    c.SetLocalRotation(p.LocalRotation());
    c.SetLocalScale(p.LocalScale());
}

void ThirdPlayerViewWeapons::SwitchWeaponsToNeededViewMode(bool isFPSNow) {
    isFPS = isFPSNow;
    ChangePlacement(isFPSNow ? WeaponsFPS.Get() : WeaponsTPS.Get());
    const auto& places = isFPSNow ? fps_weapons_pos_list : tps_weapons_pos_list;
    for (auto& toolRef : original_weapons_list) {
        SceneObject* tool = toolRef.Get();
        if (!tool) continue;
        // The loop runs on after a match, so if two placements share the tool's name, the later
        // one wins.
        for (auto& placeRef : places) {
            const SceneObject* place = placeRef.Get();
            if (!place || place->name != tool->name) continue;
            tool->transform.SetLocalPosition(place->transform.LocalPosition());
            tool->transform.SetLocalRotation(place->transform.LocalRotation());
            tool->transform.SetLocalScale(place->transform.LocalScale());
        }
    }
}

void ThirdPlayerViewWeapons::Update() {
    if (isFPS) return;
    const engine::Camera* cam = player_cam.Get();
    if (!cam) return;
    const engine::Vector3 aim = cam->ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0)).GetPoint(100);
    // Inactive parts are skipped and get their aim on the first third-person update after they are
    // shown.
    for (auto& partRef : weapons_to_switch_rot)
        if (SceneObject* part = partRef.Get(); part && part->ActiveInHierarchy()) part->transform.LookAt(aim);
}
