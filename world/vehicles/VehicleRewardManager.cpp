/*
 * Carries a locked vehicle from ad request to payout: the asker is stored first, and the later
 * payout seats him through that reference.
 */
#include "world/vehicles/VehicleRewardManager.h"

#include "engine/core/Objects.h"
#include "monetization/MapAdsManager.h"
#include "world/vehicles/VehicleDriving.h"

void VehicleRewardManager::Awake() {
    if (!isVehicleForReward) return;
    if (engine::SceneObject* marker = reward_video_cam.Get()) marker->SetActive(true);
}

void VehicleRewardManager::AskForRewardedAD(engine::SceneObject* asker) {
    player = asker;
    if (auto* ads = engine::FindObjectOfType<MapAdsManager>(true)) ads->ShowRewardedAD(&Owner());
}

void VehicleRewardManager::GetInThisCar() {
    // Cleared before GetInCar, which would ask for another ad while the vehicle is still locked.
    isVehicleForReward = false;
    if (engine::SceneObject* marker = reward_video_cam.Get()) marker->SetActive(false);
    if (engine::SceneObject* asker = player.Get())
        if (auto* driving = asker->GetComponent<VehicleDriving>()) driving->GetInCar();
}
