/*
 * Applies hits to a vehicle and its seated player, and replaces the vehicle by its wreck when
 * health runs out. Hits enter at VehicleHitted and pass through TakeDamage to DestroyCar, which
 * can also be called directly. Both of these last two ignore a vehicle already being destroyed, so
 * the wreck and registry steps are not repeated.
 */
#include "world/vehicles/VehicleHealthManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Objects.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerManager.h"
#include "world/vehicles/VehicleDriving.h"

using engine::SceneObject;
using engine::Transform;

void VehicleHealthManager::VehicleHitted(float damage) {
    bool seated = false;
    if (SceneObject* seat = rotation_keeper.Get()) {
        // The damage entries may take the player out of the seat: walk a snapshot of the children.
        std::vector<engine::Ref<PlayerManager>> players;
        for (Transform* child : seat->transform.Children())
            if (auto* pm = child->Owner().GetComponent<PlayerManager>()) players.emplace_back(pm);
        for (auto& ref : players) {
            seated = true;
            if (PlayerManager* pm = ref.Get()) pm->Hitted(damage);
            TakeDamage(damage);
        }
    }
    // The flag comes from the snapshot, so a player who left the seat during the hit does not
    // cause a second deduction here.
    if (!seated) TakeDamage(damage);
}

void VehicleHealthManager::TakeDamage(float damage) {
    if (Owner().IsBeingDestroyed()) return;
    health -= damage;
    // Exactly 0 destroys too: health 30 hit for 30 ends here.
    if (health <= 0) DestroyCar();
}

SceneObject* VehicleHealthManager::GetPlayerInVehicle() const {
    SceneObject* seat = rotation_keeper.Get();
    if (!seat) return nullptr;
    for (Transform* child : seat->transform.Children())
        if (child->Owner().GetComponent<PlayerManager>()) return &child->Owner();
    return nullptr;
}

void VehicleHealthManager::RemoveFromRegistry(const SceneObject& vehicle) {
    auto* registry = engine::FindObjectOfType<MobsController>();
    if (!registry) return;
    auto listed = [&](MobsController::List& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &vehicle; });
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    // The second list is searched only if the first had no match, so at most one entry is erased.
    if (!listed(registry->vehicles)) listed(registry->evil_cars);
}

void VehicleHealthManager::ShowWreck(SceneObject* wreck) {
    if (!wreck) return;
    wreck->transform.SetParent(nullptr, true);
    wreck->SetActive(true);
}

void VehicleHealthManager::DestroyCar() {
    if (Owner().IsBeingDestroyed()) return;
    // The player and the wreck hang under this object, so both must be detached before Destroy or
    // they would go with it.
    if (SceneObject* player = GetPlayerInVehicle())
        if (auto* driving = player->GetComponent<VehicleDriving>()) driving->GetOutCar();
    ShowWreck(bursted_vehicle.Get());
    RemoveFromRegistry(Owner());
    engine::Destroy(&Owner());
}
