#pragma once
// The reward gate of the map start button: the menu shows its overlay for maps that cost an ad. Its start
// leaves the overlay as the scene sets it.

#include "monetization/ObjectButtonRewardManager.h"

/// On the selected-map panel's start button.
class StartSceneButtonRewardManager
    : public engine::Behaviour<StartSceneButtonRewardManager, ObjectButtonRewardManager> {
public:
    void Start() override {}
    /// Shows (true) or hides the reward overlay; the lock flag stays as it is.
    void TurnRewardBlocker(bool turn) {
        if (engine::SceneObject* icon = reward_icon.Get()) icon->SetActive(turn);
    }
};
