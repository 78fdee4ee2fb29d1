/*
 * Registers what was placed in the scene, lets the creatures sleep once none are left, and tears
 * everything down on request. Update runs the wake rule and the creature pruning each frame. An
 * erase walks the lists and passes each object through DestroyEntry, which frees a seated player
 * before the object goes. The lists keep their dead references until a later pruning pass.
 */
#include "world/player/MobsController.h"

#include "creatures/MobBasicBehavior.h"
#include "engine/core/Objects.h"
#include "weapons/builders/BuilderWeaponScript.h"
#include "world/vehicles/CarEvilnessController.h"
#include "world/vehicles/IsThisCarDeletableScript.h"
#include "world/vehicles/VehicleDriving.h"

using engine::Ref;
using engine::SceneObject;

namespace {

void Prune(MobsController::List& list) {
    std::erase_if(list, [](const Ref<SceneObject>& r) { return r.IsNone(); });
}

}  // namespace

void MobsController::Update() {
    if (isSmthActive && nextbots.empty() && enemies.empty() && allies.empty() && evil_cars.empty())
        isSmthActive = false;
    Prune(nextbots);
    Prune(enemies);
    Prune(allies);
}

void MobsController::ReleasePlayerFrom(SceneObject& object) {
    SceneObject* player = _player.Get();
    // Nothing to free when there is no player, when the object is the player himself, or when he
    // is not below it.
    if (!player || player == &object || !player->transform.IsChildOf(object.transform)) return;
    auto* driving = player->GetComponent<VehicleDriving>();
    // The search includes inactive objects, so a driving component on a hidden object is still
    // found.
    if (!driving) driving = engine::FindObjectOfType<VehicleDriving>(true);
    if (driving && driving->isInCar) driving->GetOutCar();
    if (player->transform.IsChildOf(object.transform)) player->transform.SetParent(nullptr, true);
}

void MobsController::DestroyEntry(SceneObject& object) {
    ReleasePlayerFrom(object);
    engine::Destroy(&object);
}

void MobsController::EraseAllObjects() {
    for (List* list : {&nextbots, &enemies, &allies})
        for (auto& entry : *list)
            if (SceneObject* o = entry.Get()) DestroyEntry(*o);
    for (auto& entry : vehicles) {
        // Only this list honours the constant-vehicle mark; entries of evil_cars are destroyed
        // without that test.
        SceneObject* o = entry.Get();
        if (!o) continue;
        auto* keep = o->GetComponent<IsThisCarDeletableScript>();
        if (keep && keep->isThisConstantCar) continue;
        DestroyEntry(*o);
    }
    for (List* list : {&evil_cars, &buildings, &blocks, &portals})
        for (auto& entry : *list)
            if (SceneObject* o = entry.Get()) DestroyEntry(*o);
    if (BuilderWeaponScript* builder = _builder_mech_controller.Get()) builder->spawned_cubes_coordiates.clear();
    // Spared vehicles stay listed, since Prune drops only references whose object is gone.
    Invoke("DeleteConts", 1.0f, [this] { DeleteConts(); });
}

void MobsController::DeleteConts() {
    for (List* list : {&nextbots, &enemies, &allies, &vehicles, &evil_cars, &buildings, &blocks, &portals})
        Prune(*list);
}

void MobsController::StopAllMobs() {
    isSmthActive = false;
    for (auto& entry : evil_cars)
        if (SceneObject* o = entry.Get())
            if (auto* evil = o->GetComponent<CarEvilnessController>()) evil->_isActivated = false;
    for (List* list : {&nextbots, &enemies, &allies})
        for (auto& entry : *list)
            if (SceneObject* o = entry.Get())
                if (auto* mob = o->GetComponent<MobBasicBehavior>()) {
                    mob->_isActive = false;
                    mob->_is_attacking = false;
                }
}
