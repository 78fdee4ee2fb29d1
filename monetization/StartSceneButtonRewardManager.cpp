/*
 * Switches the reward overlay on or off; an empty reference is skipped.
 */
#include "monetization/StartSceneButtonRewardManager.h"

void StartSceneButtonRewardManager::TurnRewardBlocker(bool turn) {
    if (engine::SceneObject* overlay = reward_icon.Get()) overlay->SetActive(turn);
}
